#pragma once

#include <QWidget>

class AppState;
class FittedCardText;
class StatusPill;
class TovikStyledButton;
class WallpaperPreview;

// The wallpapers module's card: the current candidate's picture, stepping
// through the candidates, reloading them, choosing a local folder and
// setting the picture as the desktop's. Everything it shows is the state's.
class WallpapersCard : public QWidget
{
    Q_OBJECT
public:
    WallpapersCard(AppState &state, int previewHeight, double previewCornerRadius, QWidget *parent = nullptr);

    // Loads the candidates when there is none yet; runs each time the card
    // comes on screen.
    void appear();

    // Whether the candidates come from the chosen local folder: the
    // current candidate's own source when there is one.
    bool showsLocalFolder() const;

    WallpaperPreview *preview() const { return m_preview; }
    TovikStyledButton *previousButton() const { return m_previous; }
    TovikStyledButton *refreshButton() const { return m_refresh; }
    TovikStyledButton *nextButton() const { return m_next; }
    TovikStyledButton *folderButton() const { return m_folder; }
    TovikStyledButton *setButton() const { return m_set; }
    StatusPill *sourcePill() const { return m_pill; }
    FittedCardText *candidateTitle() const { return m_title; }
    FittedCardText *statusLine() const { return m_status; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    AppState &m_state;
    WallpaperPreview *m_preview;
    TovikStyledButton *m_previous;
    TovikStyledButton *m_refresh;
    TovikStyledButton *m_next;
    TovikStyledButton *m_folder;
    TovikStyledButton *m_set;
    StatusPill *m_pill;
    FittedCardText *m_title;
    FittedCardText *m_status;
};
