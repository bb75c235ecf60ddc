#pragma once

#include <QAbstractButton>

class QVariantAnimation;

// A button of the cards in one of the two shared button styles whose label
// is a symbol, a text, or both; while busy the label gives way to a small
// spinning indicator. Texts are shown as given (callers localise them).
class CardActionButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum class Kind { primary, secondary };

    CardActionButton(Kind kind, const QString &symbol, const QString &text, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    const QString &symbol() const { return m_symbol; }
    void setSymbol(const QString &symbol);
    void setLabel(const QString &symbol, const QString &text);
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);
    // The least width while busy, so the button keeps its size as it spins.
    void setBusyMinimumWidth(int width);
    void setSymbolSize(double pointSize);
    // Short of room, the text may be cut with an ellipsis.
    void setShrinkable(bool shrinkable);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QSize labelSize() const;

    Kind m_kind;
    QString m_symbol;
    bool m_busy = false;
    int m_busyMinimumWidth = 0;
    double m_symbolSize = 12;
    double m_spin = 0;
    bool m_shrinkable = false;
    QVariantAnimation *m_spinner;
};
