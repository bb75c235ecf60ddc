#include "cards/notes/NotesCard.h"

#include "cards/notes/AppleNoteCard.h"
#include "kit/KitButton.h"
#include "kit/KitText.h"
#include "kit/KitTransition.h"
#include "cards/notes/NotesComposer.h"
#include "cards/notes/NotesSaveRecovery.h"
#include "core/L10n.h"
#include "rail/EmptyState.h"
#include "rail/RailMotion.h"
#include "kit/RailPainting.h"
#include "services/NotesService.h"
#include "state/AppState.h"
#include "theme/TovikStyle.h"
#include "rail/DeferredRemoval.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QString text(const QString &english)
{
    return L10n::text(english, english);
}

} // namespace

NotesCard::NotesCard(AppState &state, std::function<void()> openNotesFolder, QWidget *parent)
    : ModuleCard(QStringLiteral("Notes"), QStringLiteral("note.text"), nullptr, parent)
    , m_state(state)
    , m_openNotesFolder(std::move(openNotesFolder))
{
    contentLayout()->setAlignment(Qt::Alignment());
    auto *top = new QVBoxLayout;
    top->setSpacing(10);
    auto *controls = new QHBoxLayout;
    controls->setSpacing(8);
    m_toggle = new KitButton(KitButton::Kind::primary, QStringLiteral("plus"), text(QStringLiteral("New note")));
    connect(m_toggle, &QAbstractButton::clicked, this, &NotesCard::toggleComposer);
    // The row holds two labelled buttons beside the refresh button: short of
    // room, both labels shrink before either is cut.
    m_toggle->setObjectName(QStringLiteral("notes.toggle"));
    m_toggle->setShrinkable(true);
    m_toggle->setMinimumScale(0.82);
    controls->addWidget(m_toggle);
    m_folderButton =
        new KitButton(KitButton::Kind::secondary, QStringLiteral("note.text"), text(QStringLiteral("Notes folder")));
    connect(m_folderButton, &QAbstractButton::clicked, this, [this] {
        if (m_openNotesFolder)
            m_openNotesFolder();
    });
    m_folderButton->setObjectName(QStringLiteral("notes.folder"));
    m_folderButton->setShrinkable(true);
    m_folderButton->setMinimumScale(0.82);
    controls->addWidget(m_folderButton);
    controls->addStretch();
    m_refresh = new KitButton(KitButton::Kind::secondary, QStringLiteral("arrow.clockwise"), QString());
    m_refresh->setToolTip(text(QStringLiteral("Refresh notes")));
    connect(m_refresh, &QAbstractButton::clicked, this, &NotesCard::refreshNotes);
    controls->addWidget(m_refresh);
    top->addLayout(controls);

    m_composer = new NotesComposer(
        {[this](const QString &folderID) { m_state.setSelectedAppleNoteFolderID(folderID); }, [this] { saveNote(); }});
    m_composer->hide();
    top->addWidget(m_composer);
    contentLayout()->addLayout(top);

    m_content = new QWidget;
    m_content->setAttribute(Qt::WA_TranslucentBackground);
    auto *contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    m_notesBlock = new QWidget(m_content);
    m_notesBlock->setAttribute(Qt::WA_TranslucentBackground);
    auto *block = new QVBoxLayout(m_notesBlock);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(12);
    auto *header = new QVBoxLayout;
    header->setSpacing(2);
    auto *recent = new KitText(RailPainting::font(13, QFont::Bold), KitPalette::role(&TovikStyle::text));
    recent->setText(text(QStringLiteral("Recent notes")));
    m_count = new KitText(RailPainting::font(10, QFont::DemiBold), KitPalette::role(&TovikStyle::secondaryText));
    header->addWidget(recent);
    header->addWidget(m_count);
    block->addLayout(header);
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(8);
    m_grid->setColumnStretch(0, 1);
    m_grid->setColumnStretch(1, 1);
    block->addLayout(m_grid);
    contentLayout->addWidget(m_notesBlock);
    this->contentLayout()->addWidget(m_content);

    // A note whose save failed after an earlier card had gone comes back.
    if (const auto draft = NotesSaveRecovery::of(m_state).take()) {
        m_composer->setNoteTitle(draft->title);
        m_composer->setNoteBody(draft->body);
        setStatus(draft->failure, StatusTint::failure);
        toggleComposer();
    }

    connect(&m_state, &AppState::changed, this, &NotesCard::refresh);
    refresh();
}

void NotesCard::toggleComposer()
{
    m_isComposerOpen = !m_isComposerOpen;
    // The composer fades as it comes down from the top edge and goes back
    // up; the controls act on the new state from the first frame.
    const bool reduced = RailMotion::reduceMotion(m_state);
    if (!m_isComposerOpen)
        KitTransition::leave(m_composer, QPoint(0, -m_composer->height()), TovikStyle::contentSwap(), reduced);
    m_composer->setVisible(m_isComposerOpen);
    if (m_isComposerOpen)
        KitTransition::enter(m_composer, QPoint(0, -m_composer->sizeHint().height()), TovikStyle::contentSwap(),
                             reduced);
    m_toggle->setLabel(m_isComposerOpen ? QStringLiteral("xmark") : QStringLiteral("plus"),
                       m_isComposerOpen ? text(QStringLiteral("Close")) : text(QStringLiteral("New note")));
    if (m_isComposerOpen)
        m_state.refreshAppleNoteFolders(false);
}

void NotesCard::refreshNotes()
{
    m_state.refreshAppleNoteFolders(true);
    m_state.refreshAppleNotes(true);
}

void NotesCard::saveNote()
{
    if (m_isSavingNote)
        return;
    m_isSavingNote = true;
    m_composer->setSaving(true);
    const QString title = m_composer->noteTitle();
    const QString body = m_composer->noteBody();
    // The save may outlive the card: the answer then goes to the state's
    // recovery, so a failure still reaches the user with their text.
    QPointer<NotesCard> card(this);
    QPointer<NotesSaveRecovery> recovery(&NotesSaveRecovery::of(m_state));
    m_state.saveAppleNote(title, body, [card, recovery, title, body](const NotesResult<std::monostate> &result) {
        const QString failure = result.succeeded() ? QString() : result.error().errorDescription();
        if (card) {
            card->finishSave(title, body, result.succeeded(), failure);
            return;
        }
        if (!result.succeeded() && recovery)
            recovery->keep({title, body, failure});
    });
}

void NotesCard::finishSave(const QString &title, const QString &body, bool succeeded, const QString &failure)
{
    if (succeeded) {
        // Only what was saved is cleared: anything typed while the save ran
        // stays, and keeps the composer open.
        if (m_composer->noteTitle() == title)
            m_composer->setNoteTitle(QString());
        if (m_composer->noteBody() == body)
            m_composer->setNoteBody(QString());
        setStatus(text(QStringLiteral("Saved in your notes folder.")), StatusTint::success);
        if (m_isComposerOpen && m_composer->noteTitle().isEmpty() && m_composer->noteBody().isEmpty())
            toggleComposer();
    } else {
        setStatus(failure, StatusTint::failure);
    }
    m_isSavingNote = false;
    m_composer->setSaving(false);
}

void NotesCard::setStatus(const QString &message, StatusTint tint)
{
    m_composer->setStatus(message, tint);
}

void NotesCard::refresh()
{
    const bool loading = m_state.isLoadingAppleNotes();
    m_refresh->setBusy(loading);
    m_refresh->setEnabled(!loading);
    m_composer->setFolders(m_state.appleNoteFolders(), m_state.selectedAppleNoteFolderID(),
                           m_state.isLoadingAppleNoteFolders());

    const QList<AppleNoteItem> &notes = m_state.appleNotes();
    if (notes.isEmpty()) {
        const QString title = loading ? QStringLiteral("Loading notes") : QStringLiteral("No notes found");
        const QString subtitle =
            loading ? QStringLiteral("Recent notes are loading in the background.")
                    : QStringLiteral("Recent notes of your notes folder will appear here when Amvo can read them.");
        m_notesBlock->hide();
        if (!m_empty || m_emptyTitle != title) {
            DeferredRemoval::remove(m_empty);
            m_emptyTitle = title;
            m_empty = new EmptyState(QStringLiteral("note.text"), title, subtitle, m_content);
            m_content->layout()->addWidget(m_empty);
        }
        showTiles({});
        return;
    }
    DeferredRemoval::remove(m_empty);
    m_empty = nullptr;
    m_notesBlock->show();
    m_count->setText(L10n::format(QStringLiteral("%lld from your notes folder"), QStringLiteral("%lld from your notes folder"),
                                  {(long long)notes.size()}));
    showTiles(notes.mid(0, tileLimit));
}

void NotesCard::showTiles(const QList<AppleNoteItem> &notes)
{
    if (notes == m_shownNotes)
        return;
    m_shownNotes = notes;
    // A tile's own click may be what changed the notes.
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        DeferredRemoval::remove(item->widget());
        delete item;
    }
    for (qsizetype i = 0; i < notes.size(); ++i) {
        auto *tile = new AppleNoteCard(notes[i], [this](const AppleNoteItem &note) {
            // The note is the tile's, which the hiding may take away.
            const QString id = note.id;
            m_state.hideToEdge();
            m_state.notesService().openNote(id);
        });
        m_grid->addWidget(tile, int(i / 2), int(i % 2));
    }
}

QWidget *NotesCard::tileAt(int row, int column) const
{
    QLayoutItem *item = m_grid->itemAtPosition(row, column);
    return item ? item->widget() : nullptr;
}

QString NotesCard::countText() const
{
    return m_count->text();
}
