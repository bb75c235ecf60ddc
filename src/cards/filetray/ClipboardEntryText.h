#pragma once

#include <QAbstractButton>

// A clipboard entry's title over its detail, one line each; the whole area
// is a button that opens the entry.
class ClipboardEntryText : public QAbstractButton
{
    Q_OBJECT
public:
    ClipboardEntryText(const QString &title, const QString &detail, QWidget *parent = nullptr);

    const QString &detail() const { return m_detail; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_detail;
};
