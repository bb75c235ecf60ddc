#pragma once

#include <QAbstractButton>

// The closed link composer: "Add favorite website" on a quiet row; a click
// anywhere on it opens the composer.
class LinkComposerHeader : public QAbstractButton
{
    Q_OBJECT
public:
    explicit LinkComposerHeader(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
