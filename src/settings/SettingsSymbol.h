#pragma once

#include <QColor>
#include <QWidget>

// One symbol image, drawn in a tint at a size inside a fixed frame; the
// symbol name stays readable for tests through symbol().
class SettingsSymbol : public QWidget
{
    Q_OBJECT
public:
    SettingsSymbol(const QString &symbol, double symbolSize, QSize frame, QWidget *parent = nullptr);

    QString symbol() const { return m_symbol; }
    void setSymbol(const QString &symbol);
    // An invalid colour follows the palette's primary text colour.
    void setTint(const QColor &tint);
    QColor tint() const { return m_tint; }
    // Behind the symbol, a rounded tile of the tint at this opacity (0: none).
    void setTile(double opacity, double cornerRadius);

    QSize sizeHint() const override { return m_frame; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    double m_symbolSize;
    QSize m_frame;
    QColor m_tint;
    double m_tileOpacity = 0;
    double m_tileRadius = 0;
};
