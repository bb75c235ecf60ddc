#include "FontconfigWarmUp.h"

#include <fontconfig/fontconfig.h>

FontconfigWarmUp::FontconfigWarmUp()
    : m_worker([] { FcInit(); })
{
}

FontconfigWarmUp::~FontconfigWarmUp()
{
    finish();
}

void FontconfigWarmUp::finish()
{
    if (m_worker.joinable())
        m_worker.join();
}
