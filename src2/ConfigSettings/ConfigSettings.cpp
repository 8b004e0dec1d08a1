#include "ConfigSettings/ConfigSettings.h"

#include "ConfigSettings/AutoSteerSettings.h"
#include "ConfigSettings/ConfigSettingsSeries.h"
#include "ConfigSettings/ConsoleSettings.h"
#include "ConfigSettings/CultureSettings.h"
#include "ConfigSettings/GpsSettings.h"
#include "ConfigSettings/GuidanceSettings.h"
#include "ConfigSettings/ImplementSettings.h"
#include "ConfigSettings/JobSettings.h"
#include "ConfigSettings/RateSettings.h"
#include "QtConfig/SettingsManager.h"
#include "Tools/AppPaths.h"
#include "Tools/SvAssert.h"
#include "Tools/ToolsMisc.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace S = ConfigSettingsSeries;

namespace
{
// Armed at program start; the first initAll() disarms it before creating anything, so the
// accessors it calls (which all begin with initAll()) return from it at once.
bool g_createAllArmed = true;
// Lives as long as the process, never freed: every accessor hands out its children until exit, and
// its destructor would write files from a static destructor.
SettingsManager* g_manager = nullptr;

// A plain function pointer rather than std::function: one shape for every row, so the table of a few
// hundred rows does not instantiate a wrapper per row.
struct Creator
{
    QString key;
    void (*create)(int index);
    int index;
};

std::vector<Creator> creators();
} // namespace

SettingsManager* ConfigSettings::manager()
{
    initAll();
    if (g_manager == nullptr)
    {
        const std::string path = ToolsMisc::strJoinPath(AppPaths::strDataDir(), "settings.conf");
        g_manager = new SettingsManager(QString::fromStdString(path));
    }
    return g_manager;
}

// Creates every setting, in ascending byte order of the stored key (indexes sort as text).
void ConfigSettings::initAll()
{
    if (!g_createAllArmed)
        return;
    g_createAllArmed = false;
    manager();
    std::vector<Creator> all = creators();
    std::sort(all.begin(), all.end(), [](const Creator& a, const Creator& b) { return a.key < b.key; });
    for (const Creator& c : all)
        c.create(c.index);
}

QString ConfigSettings::toString(const QString& name, const QString& separator)
{
    return manager()->toString(name, separator);
}

bool ConfigSettings::updateAll()
{
    return manager()->updateAll();
}

bool ConfigSettings::commitAll()
{
    return manager()->commitAll();
}

SettingsValueBase* ConfigSettings::setting(const QString& name)
{
    return manager()->setting(name);
}

bool ConfigSettings::isSetting(const QString& name)
{
    return manager()->isSetting(name);
}

QList<SettingsValueBase*> ConfigSettings::settings()
{
    return manager()->children();
}

namespace
{
// The slot of one index of an indexed key, shared by all of them out of line: a few hundred copies
// of it made the file slow to compile.
[[gnu::noinline]] SettingsValueBase*& indexedSlot(QList<SettingsValueBase*>& values, int index, int first, int count)
{
    if (values.isEmpty())
        values.fill(nullptr, count);
    SV_ASSERT(index >= first && index < first + count);
    return values[index - first];
}
} // namespace

namespace ConfigSettings
{
#define SV_KEY(Group, accessor, ValueClass, key, ...)                                                                  \
    ValueClass* Group::accessor()                                                                                      \
    {                                                                                                                  \
        initAll();                                                                                                     \
        static ValueClass* s_value = nullptr;                                                                          \
        if (s_value == nullptr)                                                                                        \
            s_value = new ValueClass(QStringLiteral(key), __VA_ARGS__, manager(), QString(), QString());               \
        return s_value;                                                                                                \
    }
#define SV_KEYN(Group, accessor, ValueClass, key, first, count, ...)                                                   \
    ValueClass* Group::accessor(int index)                                                                             \
    {                                                                                                                  \
        initAll();                                                                                                     \
        static QList<SettingsValueBase*> s_values;                                                                     \
        SettingsValueBase*& slot = indexedSlot(s_values, index, first, count);                                         \
        if (slot == nullptr)                                                                                           \
            slot = new ValueClass(QStringLiteral(key).arg(index), __VA_ARGS__, manager(), QString(), QString());       \
        return static_cast<ValueClass*>(slot);                                                                         \
    }
#define SV_TOP(accessor, ValueClass, key, ...)                                                                         \
    ValueClass* accessor()                                                                                             \
    {                                                                                                                  \
        initAll();                                                                                                     \
        static ValueClass* s_value = nullptr;                                                                          \
        if (s_value == nullptr)                                                                                        \
            s_value = new ValueClass(QStringLiteral(key), __VA_ARGS__, manager(), QString(), QString());               \
        return s_value;                                                                                                \
    }
#include "ConfigSettings/SettingsTables.inc"
#undef SV_KEY
#undef SV_KEYN
#undef SV_TOP
} // namespace ConfigSettings

namespace
{
std::vector<Creator> creators()
{
    using namespace ConfigSettings;
    std::vector<Creator> all;
    all.reserve(400);
#define SV_KEY(Group, accessor, ValueClass, key, ...) all.push_back({QStringLiteral(key), [](int) { Group::accessor(); }, 0});
#define SV_KEYN(Group, accessor, ValueClass, key, first, count, ...)                                                   \
    for (int i = (first); i < (first) + (count); ++i)                                                                  \
        all.push_back({QStringLiteral(key).arg(i), [](int index) { Group::accessor(index); }, i});
#define SV_TOP(accessor, ValueClass, key, ...) all.push_back({QStringLiteral(key), [](int) { accessor(); }, 0});
#include "ConfigSettings/SettingsTables.inc"
#undef SV_KEY
#undef SV_KEYN
#undef SV_TOP
    return all;
}
} // namespace
