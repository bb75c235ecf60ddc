#pragma once

#include <QAbstractButton>

class AppState;
class EdgeHandle;

// The edge handle as the collapsed rails show it: a button that opens the
// rail when clicked.
class EdgeHandleButton final : public QAbstractButton
{
    Q_OBJECT
public:
    explicit EdgeHandleButton(AppState &state, QWidget *parent = nullptr);

    EdgeHandle *handle() const { return m_handle; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    EdgeHandle *m_handle;
};
