/*
 * Carries custom radio stations between the settings form and the audio manager that holds the
 * list. The form's text, its message and the id being edited all live in the view; this class
 * keeps only references to the two objects, which must outlive it. A set id means an existing
 * station is being edited, an empty one that a new station is being typed, and saving passes it on
 * unchanged. Id and text are therefore filled or cleared together.
 */
#include "CustomRadioStationEditor.h"

#include "SettingsView.h"
#include "core/L10n.h"
#include "services/QuranAudioManager.h"

namespace {

QString localised(const char *english)
{
    const QString text = QString::fromUtf8(english);
    return L10n::text(text, text);
}

} // namespace

CustomRadioStationEditor::CustomRadioStationEditor(SettingsView &view, QuranAudioManager &radio)
    : m_view(view), m_radio(radio)
{
}

bool CustomRadioStationEditor::isEditing() const
{
    return m_view.editingRadioStationID.has_value();
}

bool CustomRadioStationEditor::isFormComplete() const
{
    // Blanks alone count as empty. Trimming serves this test only: save() hands over the text as
    // typed.
    return !m_view.customRadioName.trimmed().isEmpty() && !m_view.customRadioStreamURL.trimmed().isEmpty();
}

bool CustomRadioStationEditor::canAddStation() const
{
    return m_radio.customStations().size() < QuranAudioManager::maximumCustomStations;
}

bool CustomRadioStationEditor::isFormShown() const
{
    // At the maximum the form stays open for an edit, which adds no station.
    return isEditing() || canAddStation();
}

void CustomRadioStationEditor::save()
{
    const QuranAudioManager::SaveResult result =
        m_radio.saveCustomStation(m_view.editingRadioStationID, m_view.customRadioName, m_view.customRadioStreamURL);
    if (const auto *error = std::get_if<QuranCustomStationError>(&result)) {
        // The form stays as typed, for the user to correct.
        m_view.customRadioMessageIsError = true;
        m_view.customRadioMessage = errorDescription(*error);
        return;
    }
    // Clearing the id ends the edit; otherwise the next station typed would be saved under the old
    // id.
    m_view.editingRadioStationID.reset();
    m_view.customRadioName.clear();
    m_view.customRadioStreamURL.clear();
    m_view.customRadioMessageIsError = false;
    m_view.customRadioMessage = localised("Custom station saved.");
}

void CustomRadioStationEditor::remove(const QuranRadioStation &station)
{
    // The station may be an element of the list the removal replaces.
    const QString id = station.id;
    m_radio.removeCustomStation(id);
    // A draft of another station survives the removal. With no edit under way the empty optional
    // equals no id, so a new draft is kept too.
    if (m_view.editingRadioStationID == id) {
        m_view.editingRadioStationID.reset();
        m_view.customRadioName.clear();
        m_view.customRadioStreamURL.clear();
    }
    m_view.customRadioMessageIsError = false;
    m_view.customRadioMessage = localised("Custom station removed.");
}

void CustomRadioStationEditor::edit(const QuranRadioStation &station)
{
    fill(station);
}

void CustomRadioStationEditor::reset()
{
    m_view.editingRadioStationID.reset();
    m_view.customRadioName.clear();
    m_view.customRadioStreamURL.clear();
    m_view.customRadioMessage.clear();
}

void CustomRadioStationEditor::loadDraft()
{
    const QList<QuranRadioStation> &stations = m_radio.customStations();
    if (stations.isEmpty())
        return;
    // Prefers the selected station and falls back to the first, which exists because an empty list
    // has already returned, leaving the form untouched.
    const auto selected = std::find_if(stations.cbegin(), stations.cend(), [this](const QuranRadioStation &station) {
        return station.id == m_radio.selectedStationID();
    });
    fill(selected != stations.cend() ? *selected : stations.first());
}

void CustomRadioStationEditor::fill(const QuranRadioStation &station)
{
    // Setting the id puts the form in editing mode, so loadDraft() too leads to an update on save,
    // not a new station.
    m_view.editingRadioStationID = station.id;
    m_view.customRadioName = station.nameEnglish;
    m_view.customRadioStreamURL = station.streamURL.toString(QUrl::FullyEncoded);
    m_view.customRadioMessage.clear();
}
