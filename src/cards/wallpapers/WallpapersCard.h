#pragma once

#include <QWidget>

class AppState;
class KitText;
class StatusPill;
class KitButton;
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
    KitButton *previousButton() const { return m_previous; }
    KitButton *refreshButton() const { return m_refresh; }
    KitButton *nextButton() const { return m_next; }
    KitButton *folderButton() const { return m_folder; }
    KitButton *setButton() const { return m_set; }
    StatusPill *sourcePill() const { return m_pill; }
    KitText *candidateTitle() const { return m_title; }
    KitText *statusLine() const { return m_status; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    AppState &m_state;
    WallpaperPreview *m_preview;
    KitButton *m_previous;
    KitButton *m_refresh;
    KitButton *m_next;
    KitButton *m_folder;
    KitButton *m_set;
    StatusPill *m_pill;
    KitText *m_title;
    KitText *m_status;
};
