#pragma once

#include <QList>
#include <QWidget>

class AppState;
class CardButton;
class CardText;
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

    CardText *titleArabic() const { return m_titleArabic; }
    CardText *titleEnglish() const { return m_titleEnglish; }
    CardText *statusLine() const { return m_status; }
    CardText *attributionLine() const { return m_attribution; }
    CardButton *primaryButton() const { return m_primary; }
    const QList<CardButton *> &stationChips() const { return m_chips; }
    CardText *emptyHint() const { return m_hint; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void rebuildChips();

    AppState &m_state;
    QuranAudioManager &m_radio;
    SoundscapeAudioManager &m_ambient;
    CardText *m_titleArabic;
    CardText *m_titleEnglish;
    QVBoxLayout *m_picker;
    CardText *m_hint;
    QList<CardButton *> m_chips;
    QStringList m_chipIDs;
    CardButton *m_primary;
    CardText *m_status;
    CardText *m_attribution;
};
