// The string tables are compiled in, but a translator's edit goes through
// the same parser: no table may crash it, and a table it accepts answers
// every lookup.
#include "core/StringsTable.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<StringsTable> table = StringsTable::parse(text)) {
        (void)table->value(QStringLiteral("Settings"));
        (void)table->value(QString());
    }
    return 0;
}
