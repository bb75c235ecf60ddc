#pragma once

#include <QWidget>

// The placeholder row of an empty list: a symbol, a bold title and a
// description of at most two lines.
class EmptyState : public QWidget
{
    Q_OBJECT
public:
    // title and subtitle are localisation keys and English texts.
    EmptyState(const QString &symbol, const QString &title, const QString &subtitle, QWidget *parent = nullptr);

    const QString &symbol() const { return m_symbol; }
    QString title() const;
    QString subtitle() const;
    // The subtitle as it shows in a given width: at most two lines.
    QStringList subtitleLines(double width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double textWidth(double width) const;

    QString m_symbol;
    QString m_title;
    QString m_subtitle;
};
