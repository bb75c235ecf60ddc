#include "cards/notes/NotesComposer.h"

#include "kit/KitButton.h"
#include "kit/KitScrollBar.h"
#include "cards/CardMenuButton.h"
#include "cards/CardSymbol.h"
#include "kit/KitText.h"
#include "core/L10n.h"
#include "kit/RailPainting.h"
#include "kit/KitTextField.h"
#include "theme/SymbolImage.h"
#include "theme/TovikStyle.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

QString text(const QString &english)
{
    return L10n::text(english, english);
}

} // namespace

NotesComposer::NotesComposer(Callbacks callbacks, QWidget *parent)
    : KitBox(13, parent)
    , m_callbacks(std::move(callbacks))
{
    setFill(KitPalette::role(&TovikStyle::surface, 0.38));
    setStroke(KitPalette::role(&TovikStyle::hairline, 0.26), 0.8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);

    m_title = new KitTextField(this);
    m_title->setObjectName(QStringLiteral("noteTitle"));
    m_title->setPlaceholderText(text(QStringLiteral("Note title")));
    // The detail panel's style sheet would otherwise fill the field's base
    // over the field's own ground.
    m_title->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    column->addWidget(m_title);

    auto *category = new QHBoxLayout;
    category->setSpacing(8);
    auto *folderSymbol =
        new CardSymbol(QStringLiteral("folder"), 11, KitPalette::role(&TovikStyle::secondaryText), QSize(14, 14));
    auto *categoryText = new KitText(RailPainting::font(11, QFont::Bold), KitPalette::role(&TovikStyle::secondaryText));
    categoryText->setText(text(QStringLiteral("Category")));
    category->addWidget(folderSymbol);
    category->addWidget(categoryText);
    m_folderMenu = new CardMenuButton(this);
    m_folderMenu->setField(true);
    m_folderMenu->setMenuBuilder([this](QMenu &menu) {
        const TovikColorScheme scheme = RailPainting::colorScheme(this);
        for (const MenuEntry &entry : menuEntries(m_folders, m_selectedFolderID)) {
            if (entry.isSeparator) {
                menu.addSeparator();
                continue;
            }
            const QString id = entry.folderID;
            menu.addAction(SymbolImage::icon(entry.symbol, TovikStyle::text().resolved(scheme)), entry.title, this,
                           [this, id] {
                               if (m_callbacks.chooseFolder)
                                   m_callbacks.chooseFolder(id);
                           });
        }
    });
    category->addWidget(m_folderMenu, 1);
    column->addLayout(category);

    auto *bodyBox = new KitBox(10);
    bodyBox->setFill(KitPalette::role(&TovikStyle::innerShade));
    bodyBox->setStroke(KitPalette::role(&TovikStyle::hairline, 0.34), 0.8);
    bodyBox->setMinimumHeight(76);
    bodyBox->setMaximumHeight(86);
    auto *bodyLayout = new QVBoxLayout(bodyBox);
    bodyLayout->setContentsMargins(8, 8, 8, 8);
    m_body = new QPlainTextEdit(bodyBox);
    m_body->setObjectName(QStringLiteral("noteBody"));
    m_body->setFrameShape(QFrame::NoFrame);
    m_body->setFont(RailPainting::font(12, QFont::Medium));
    m_body->setAttribute(Qt::WA_TranslucentBackground);
    m_body->viewport()->setAutoFillBackground(false);
    m_body->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    m_body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    KitScrollBar::install(m_body);
    bodyLayout->addWidget(m_body);
    column->addWidget(bodyBox);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    m_save = new KitButton(KitButton::Kind::primary, QStringLiteral("checkmark"), text(QStringLiteral("Save")));
    m_save->setBusyMinimumWidth(54);
    connect(m_save, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.save)
            m_callbacks.save();
    });
    actions->addWidget(m_save);
    m_status = new KitText(RailPainting::font(10, QFont::DemiBold), KitPalette::status(StatusTint::secondary));
    m_status->hide();
    actions->addWidget(m_status);
    actions->addStretch(1);
    column->addLayout(actions);

    const TovikColorScheme scheme = RailPainting::colorScheme(this);
    QPalette palette = m_body->palette();
    palette.setColor(QPalette::Text, TovikStyle::text().resolved(scheme));
    palette.setColor(QPalette::Base, Qt::transparent);
    m_body->setPalette(palette);
}

QString NotesComposer::noteTitle() const
{
    return m_title->text();
}

QString NotesComposer::noteBody() const
{
    return m_body->toPlainText();
}

void NotesComposer::setNoteTitle(const QString &title)
{
    if (title != m_title->text())
        m_title->setText(title);
}

void NotesComposer::setNoteBody(const QString &body)
{
    if (body != m_body->toPlainText())
        m_body->setPlainText(body);
}

void NotesComposer::setFolders(const QList<AppleNoteFolder> &folders, const QString &selectedFolderID,
                               bool isLoadingFolders)
{
    m_folders = folders;
    m_selectedFolderID = selectedFolderID;
    m_folderMenu->setLabel(isLoadingFolders ? text(QStringLiteral("Loading..."))
                                            : selectedFolderTitle(folders, selectedFolderID));
    m_folderMenu->setEnabled(!(isLoadingFolders && folders.isEmpty()));
}

void NotesComposer::setSaving(bool saving)
{
    m_save->setBusy(saving);
    m_save->setEnabled(!saving);
}

void NotesComposer::setStatus(const QString &message, StatusTint tint)
{
    m_status->setText(message);
    m_status->setColor(KitPalette::status(tint));
    m_status->setVisible(!message.isEmpty());
}

QString NotesComposer::statusText() const
{
    return m_status->text();
}

QString NotesComposer::selectedFolderTitle(const QList<AppleNoteFolder> &folders, const QString &selectedFolderID)
{
    for (const AppleNoteFolder &folder : folders) {
        if (folder.id == selectedFolderID)
            return folder.name;
    }
    // The default folder's name, the same in every language.
    return QStringLiteral("Amvo");
}

QList<NotesComposer::MenuEntry> NotesComposer::menuEntries(const QList<AppleNoteFolder> &folders,
                                                           const QString &selectedFolderID)
{
    auto mark = [&](bool chosen) { return chosen ? QStringLiteral("checkmark") : QStringLiteral("folder"); };
    QList<MenuEntry> entries{{text(QStringLiteral("Amvo")), mark(selectedFolderID.isEmpty()), QString()}};
    if (!folders.isEmpty())
        entries.append({QString(), QString(), QString(), true});
    for (const AppleNoteFolder &folder : folders)
        entries.append({folder.displayName(), mark(folder.id == selectedFolderID), folder.id});
    return entries;
}
