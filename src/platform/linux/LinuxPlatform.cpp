#include "LinuxPlatform.h"

#include "JsonFilePreferences.h"
#include "LogindWakeMonitor.h"
#include "PortalAppearance.h"
#include "SystemClock.h"
#include "platform/EventStore.h"

LinuxPlatform::LinuxPlatform()
    : m_preferences(std::make_unique<JsonFilePreferences>())
    , m_clock(std::make_unique<SystemClock>())
    , m_wake(std::make_unique<LogindWakeMonitor>())
    , m_eventStore(std::make_unique<EventStore>())
    , m_appearance(std::make_unique<PortalAppearance>())
{
    m_ports.preferences = m_preferences.get();
    m_ports.clock = m_clock.get();
    m_ports.systemWake = m_wake.get();
    m_ports.eventStore = m_eventStore.get();
    m_ports.appearance = m_appearance.get();
    Preferences::setStandard(m_preferences.get());
}

LinuxPlatform::~LinuxPlatform()
{
    Preferences::setStandard(nullptr);
}
