#pragma once

#include <QAbstractButton>

// The square button beside the link composer: "+" opens it, a tinted
// check mark saves once an address is typed.
class LinkComposerButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit LinkComposerButton(QWidget *parent = nullptr);

    // Composing with something to save: the check mark on the links tint.
    void setSaving(bool saving);
    bool isSaving() const { return m_saving; }

    static constexpr int side = 34;
    QSize sizeHint() const override { return QSize(side, side); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_saving = false;
};
