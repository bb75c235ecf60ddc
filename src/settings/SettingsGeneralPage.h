#pragma once

#include "core/RailEnums.h"

#include <QWidget>

class QComboBox;
class KitSlider;
class KitSegmentedControl;
class SettingLine;
class SettingsControlRow;
class SettingsDivider;
class KitText;
class SettingsToggleRow;
class SettingsView;
class KitButton;

// The page the window opens on: the interface language, the application
// line and a summary of the rail, where and how the rail is shown, and the
// quick actions. Every control writes through AppState or the window's
// stored settings; the page only mirrors the model.
class SettingsGeneralPage : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsGeneralPage(SettingsView &view, QWidget *parent = nullptr);

    // "7 visible tabs • Primary • Right Middle • 100% • 4s menu hold".
    static QString railSummary(int visibleModules, RailDisplayMode display, RailEdge edge,
                               RailVerticalPosition position, RailSize size, double holdSeconds);
    // The whole seconds of a hold time, none when it has no such form.
    static std::optional<long long> wholeSeconds(double seconds);
    static QString displayWord(RailDisplayMode mode);
    static QString displayDetail(RailDisplayMode mode);

private:
    QWidget *languageGroup();
    QWidget *applicationGroup();
    QWidget *quickActionsGroup();
    void refresh();
    void showHighlights();

    SettingsView &m_view;
    QComboBox *m_language = nullptr;
    SettingsDivider *m_restartDivider = nullptr;
    QWidget *m_restartHint = nullptr;
    SettingLine *m_summary = nullptr;
    SettingsControlRow *m_displayRow = nullptr;
    QComboBox *m_display = nullptr;
    KitSegmentedControl *m_edge = nullptr;
    SettingsDivider *m_positionDivider = nullptr;
    SettingsControlRow *m_positionRow = nullptr;
    KitSegmentedControl *m_position = nullptr;
    KitSegmentedControl *m_size = nullptr;
    KitSlider *m_hold = nullptr;
    KitText *m_holdText = nullptr;
    SettingsToggleRow *m_clipboardAnimation = nullptr;
    SettingsToggleRow *m_minimizeButton = nullptr;
};
