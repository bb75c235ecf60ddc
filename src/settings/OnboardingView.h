#pragma once

#include "OnboardingPage.h"

#include <QList>
#include <QWidget>

#include <functional>

class KitText;
class SettingsSymbol;
class KitButton;

// The first-run tour: a welcome header, one feature card per page, page
// dots and Skip, back and next. finish() runs when the user skips it or
// presses the primary button on its last page, and at no other time; the
// host then records that the tour is done and closes it. The tour itself
// never stores anything and never closes its window.
class OnboardingView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int side = 520;

    explicit OnboardingView(std::function<void()> onFinish, QWidget *parent = nullptr);

    // The five pages, localised and tinted once, when the tour is built.
    static QList<OnboardingPage> makePages();
    const QList<OnboardingPage> &pages() const { return m_pages; }
    int selectedIndex() const { return m_selectedIndex; }
    bool isLastPage() const { return m_selectedIndex == m_pages.size() - 1; }

    void finish();
    void goBack();
    // Next page, or on the last page the finish.
    void goForward();

    // Whether page changes should move at all; they do by default.
    void setReducesMotion(std::function<bool()> reducesMotion) { m_reducesMotion = std::move(reducesMotion); }

    KitButton *skipButton() const { return m_skip; }
    KitButton *backButton() const { return m_back; }
    KitButton *nextButton() const { return m_next; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildFeatureCard();
    QWidget *buildFooter();
    void setSelectedIndex(int index);
    void showPage(bool animated);

    std::function<void()> m_onFinish;
    QList<OnboardingPage> m_pages;
    int m_selectedIndex = 0;

    QWidget *m_card = nullptr;
    SettingsSymbol *m_icon = nullptr;
    KitText *m_title = nullptr;
    KitText *m_subtitle = nullptr;
    QWidget *m_dots = nullptr;
    KitButton *m_skip = nullptr;
    KitButton *m_back = nullptr;
    KitButton *m_next = nullptr;
    std::function<bool()> m_reducesMotion;
};
