#include "LinuxPlatform.h"

#include "ArchiveModule.h"
#include "DesktopUrlOpener.h"
#include "FreedesktopNotificationCenter.h"
#include "KdeConnectFileSharing.h"
#include "JsonFilePreferences.h"
#include "LinuxDesktopPictureSetter.h"
#include "LogindIdleSleepInhibitor.h"
#include "LogindWakeMonitor.h"
#include "MarkdownNotesScriptRunner.h"
#include "MprisMediaPlayers.h"
#include "NetworkModule.h"
#include "PactlSoundServerEvents.h"
#include "QProcessRunner.h"
#include "QtClipboard.h"
#include "QtFolderChooser.h"
#include "PortalAppearance.h"
#include "SystemClock.h"
#include "UPowerPowerSources.h"
#include "QtScreens.h"
#include "SoundStackModule.h"
#include "VdirEventStore.h"
#include "X11OtherApplications.h"
#include "X11PanelWindowSystem.h"
#include "XInputPointerMonitor.h"

LinuxPlatform::LinuxPlatform()
    : m_clock(std::make_unique<SystemClock>())
    , m_preferences(std::make_unique<JsonFilePreferences>(JsonFilePreferences::defaultPath(), m_clock.get()))
    , m_wake(std::make_unique<LogindWakeMonitor>())
    , m_eventStore(std::make_unique<VdirEventStore>(*m_preferences))
    , m_idleSleepInhibitor(std::make_unique<LogindIdleSleepInhibitor>())
    , m_powerSources(std::make_unique<UPowerPowerSources>())
    , m_mediaPlayers(std::make_unique<MprisMediaPlayers>())
    , m_processRunner(std::make_unique<QProcessRunner>(*m_clock))
    , m_soundServerEvents(std::make_unique<PactlSoundServerEvents>())
    , m_sounds(std::make_unique<SoundStackModule>())
    , m_appearance(std::make_unique<PortalAppearance>())
    , m_notificationCenter(
          std::make_unique<FreedesktopNotificationCenter>(*m_clock, QDBusConnection::sessionBus(), m_wake.get()))
    , m_notesScriptRunner(std::make_unique<MarkdownNotesScriptRunner>(*m_preferences))
    , m_clipboard(std::make_unique<QtClipboard>())
    , m_network(std::make_unique<NetworkModule>())
    , m_archives(std::make_unique<ArchiveModule>())
    , m_desktopPicture(std::make_unique<LinuxDesktopPictureSetter>(*m_processRunner))
    , m_folderChooser(std::make_unique<QtFolderChooser>())
    , m_screens(std::make_unique<QtScreens>())
    , m_panelWindows(std::make_unique<X11PanelWindowSystem>())
    , m_otherApplications(std::make_unique<X11OtherApplications>())
    , m_pointerMonitor(std::make_unique<XInputPointerMonitor>())
    , m_urlOpener(std::make_unique<DesktopUrlOpener>())
    , m_fileSharing(std::make_unique<KdeConnectFileSharing>())
{
    // While the pointer monitor runs, looking at the pointer costs one round
    // trip on its connection instead of waking the toolkit's event thread.
    m_screens->setPointerQuery([monitor = m_pointerMonitor.get()] { return monitor->pointerPosition(); });
    m_pointerMonitor->setPixelMapping(
        [screens = m_screens.get()](const QRectF &desktopRect) { return screens->pixelsOf(desktopRect); });
    m_ports.preferences = m_preferences.get();
    m_ports.clock = m_clock.get();
    m_ports.systemWake = m_wake.get();
    m_ports.eventStore = m_eventStore.get();
    m_ports.idleSleepInhibitor = m_idleSleepInhibitor.get();
    m_ports.powerSources = m_powerSources.get();
    m_ports.mediaPlayers = m_mediaPlayers.get();
    m_ports.processRunner = m_processRunner.get();
    m_ports.soundServerEvents = m_soundServerEvents.get();
    m_ports.loopPlayers = m_sounds.get();
    m_ports.appearance = m_appearance.get();
    m_ports.notificationCenter = m_notificationCenter.get();
    m_ports.alertSoundPlayer = m_sounds.get();
    m_ports.notesScriptRunner = m_notesScriptRunner.get();
    m_ports.clipboard = m_clipboard.get();
    m_ports.network = m_network.get();
    m_ports.archives = m_archives.get();
    m_ports.streamPlayers = m_sounds.get();
    m_ports.desktopPicture = m_desktopPicture.get();
    m_ports.folderChooser = m_folderChooser.get();
    m_ports.screens = m_screens.get();
    m_ports.panelWindows = m_panelWindows.get();
    m_ports.otherApplications = m_otherApplications.get();
    m_ports.pointerMonitor = m_pointerMonitor.get();
    m_ports.urlOpener = m_urlOpener.get();
    m_ports.fileSharing = m_fileSharing.get();
    Preferences::setStandard(m_preferences.get());
}

LinuxPlatform::~LinuxPlatform()
{
    Preferences::setStandard(nullptr);
}

void LinuxPlatform::openNotesFolder() const
{
    m_urlOpener->open(QUrl::fromLocalFile(m_notesScriptRunner->root()));
}
