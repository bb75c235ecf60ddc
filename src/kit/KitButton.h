#pragma once

#include "theme/TovikColorScheme.h"

#include <QAbstractButton>

#include <functional>

class QVariantAnimation;

// The one button of the cards and the settings. In one of the two shared
// styles (primary, secondary) its label is a symbol, a text, or both, and
// while busy the label gives way to a small spinning indicator; a painted
// button (chips, symbol buttons, tiles) is drawn whole by its owner in the
// look it lies in. Texts are shown as given (callers localise them). The
// symbol is also kept as the "symbol" property, so what a button shows can
// be read without pixels.
class KitButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Kind { primary, secondary, painted };
    using Painter = std::function<void(QPainter &, const QRectF &bounds, const KitButton &button,
                                       TovikColorScheme scheme)>;

    KitButton(Kind kind, const QString &symbol, const QString &text, QWidget *parent = nullptr);
    KitButton(QSize size, Painter painter, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    QString symbol() const { return m_symbol; }
    void setSymbol(const QString &symbol);
    void setLabel(const QString &symbol, const QString &text);
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);
    // The least width while busy, so the button keeps its size as it spins.
    void setBusyMinimumWidth(int width);
    void setSymbolSize(double pointSize);
    // Short of room, the text may be cut with an ellipsis.
    void setShrinkable(bool shrinkable);
    // Short of room, the text first shrinks down to this share of its size
    // (0.82: to 82 %), by the one rule of KitText, and only then is cut.
    void setMinimumScale(double scale);
    double minimumScale() const { return m_minimumScale; }
    // A painted button's size, or only its height when the width is 0 (the
    // button then takes the width it is given).
    void setPreferredSize(QSize size);
    // How faded a disabled button is drawn.
    void setDisabledOpacity(double opacity);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QSize labelSize() const;
    QMarginsF padding() const;
    void paintLabel(QPainter &painter, const QColor &ink);

    Kind m_kind;
    QString m_symbol;
    QSize m_size;
    Painter m_painter;
    bool m_busy = false;
    int m_busyMinimumWidth = 0;
    double m_symbolSize = 12;
    double m_spin = 0;
    bool m_shrinkable = false;
    double m_minimumScale = 1;
    double m_disabledOpacity = 0.5;
    QVariantAnimation *m_spinner = nullptr;
};
