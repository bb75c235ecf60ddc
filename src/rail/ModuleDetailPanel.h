#pragma once

#include "core/RailEnums.h"

#include <QMargins>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class AppState;
class ModuleDetailHeader;
class QScrollArea;
class QVariantAnimation;

// The card area of the expanded rail: a glass panel with the module's
// header above a scrolling area that holds the module's card. The widget
// is larger than the glass by glassMargins, the room its shadow takes, so
// the shadow is never cut square at the glass's rounded corners. Showing
// another module keeps the panel and its glass in place and swaps only the
// content, the old drifting off to the leading side as the new arrives;
// every swap builds the card afresh. Only a panel on screen holds content,
// and then only the selected module's: a hidden panel (the rail collapsed)
// builds no card and lets go of the one it had.
class ModuleDetailPanel : public QWidget
{
    Q_OBJECT
public:
    ModuleDetailPanel(AppState &state, RailModule module, QWidget *parent = nullptr);

    RailModule module() const { return m_module; }
    void setModule(RailModule module);

    // What shows now: the content column, its header and its card (none
    // while the panel is hidden or the module has no card).
    QWidget *content() const { return m_content; }
    ModuleDetailHeader *header() const;
    QWidget *card() const;
    QScrollArea *scrollArea() const;
    bool isSwapping() const { return !m_leaving.isNull(); }

    static constexpr int padding = 18;
    static constexpr double cornerRadius = 28;
    // Around the glass, for its shadow: a host places the panel at its
    // glass's frame widened by these.
    static QMargins glassMargins();
    QRect glassRect() const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildContent(RailModule module);
    QRect contentRect() const;

    AppState &m_state;
    RailModule m_module;
    QWidget *m_content;
    QPointer<QWidget> m_leaving;
    QPointer<QVariantAnimation> m_swap;
};
