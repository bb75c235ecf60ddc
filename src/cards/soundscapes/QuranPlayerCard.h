#pragma once

#include <QList>
#include <QWidget>

class AppState;
class KitButton;
class KitText;
class QVBoxLayout;
class QuranAudioManager;
class SoundscapeAudioManager;

// The live radio: the station's names, one chip per station, the play and
// pause button, what the player is doing and whom the stream comes from.
// Starting the radio silences the ambient loops first.
class QuranPlayerCard : public QWidget
{
    Q_OBJECT
public:
    QuranPlayerCard(AppState &state, QuranAudioManager &radio, SoundscapeAudioManager &ambient,
                    QWidget *parent = nullptr);

    void pressPrimary();

    KitText *titleArabic() const { return m_titleArabic; }
    KitText *titleEnglish() const { return m_titleEnglish; }
    KitText *statusLine() const { return m_status; }
    KitText *attributionLine() const { return m_attribution; }
    KitButton *primaryButton() const { return m_primary; }
    const QList<KitButton *> &stationChips() const { return m_chips; }
    KitText *emptyHint() const { return m_hint; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void rebuildChips();

    AppState &m_state;
    QuranAudioManager &m_radio;
    SoundscapeAudioManager &m_ambient;
    KitText *m_titleArabic;
    KitText *m_titleEnglish;
    QVBoxLayout *m_picker;
    KitText *m_hint;
    QList<KitButton *> m_chips;
    QStringList m_chipIDs;
    KitButton *m_primary;
    KitText *m_status;
    KitText *m_attribution;
};
