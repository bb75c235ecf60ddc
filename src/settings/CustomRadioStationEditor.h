#pragma once

#include <QString>

class QuranAudioManager;
class SettingsView;
struct QuranRadioStation;

// The custom radio station form of the settings window: its actions over
// the form's fields, which the settings view keeps while it lives. The
// radio service checks, stores and plays the stations; the editor shows
// its outcome on the result line and never loses what was typed on a
// refusal. Editing means the view's editingRadioStationID is set; without
// it the form adds a station.
class CustomRadioStationEditor
{
public:
    CustomRadioStationEditor(SettingsView &view, QuranAudioManager &radio);

    bool isEditing() const;
    // Both fields hold more than blanks; the address's form is the
    // service's to judge.
    bool isFormComplete() const;
    // Shown while editing, or while another station may still be added.
    bool isFormShown() const;
    bool canAddStation() const;

    void save();
    void remove(const QuranRadioStation &station);
    void edit(const QuranRadioStation &station);
    void reset();
    // Whenever the settings come on screen: edit the selected custom
    // station, else the first one; nothing without custom stations.
    void loadDraft();

private:
    void fill(const QuranRadioStation &station);

    SettingsView &m_view;
    QuranAudioManager &m_radio;
};
