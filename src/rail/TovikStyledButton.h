#pragma once

#include <QPushButton>

class QVariantAnimation;

// A push button drawn in one of the two shared button styles; pressing it
// dims and shrinks it over 0.12 s.
class TovikStyledButton final : public QPushButton
{
    Q_OBJECT
public:
    enum class Kind { primary, secondary };

    TovikStyledButton(Kind kind, const QString &text, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    // A symbol drawn before the title; none by default.
    QString symbol() const { return m_symbol; }
    void setSymbol(const QString &symbol);
    // 0 released ... 1 pressed.
    double pressedProgress() const { return m_pressed; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void animatePressed(bool down);

    Kind m_kind;
    QString m_symbol;
    double m_pressed = 0;
    QVariantAnimation *m_animation;
};
