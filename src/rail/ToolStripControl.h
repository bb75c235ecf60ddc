#pragma once

#include <QAbstractButton>

// One of the strips' global controls: a plain symbol button in the
// secondary text colour.
class ToolStripControl : public QAbstractButton
{
    Q_OBJECT
public:
    // help is the tool tip's localisation key and English text.
    ToolStripControl(const QString &symbol, double pointSize, const QString &help, QWidget *parent = nullptr);

    const QString &symbol() const { return m_symbol; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    double m_pointSize;
};
