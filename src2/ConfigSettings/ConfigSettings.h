// The settings catalogue: one accessor per key (numbered families take an index), each giving a
// value object that lives for the whole process. The first use of any accessor creates the
// settings manager and every setting, so all keys exist before any is read.
#pragma once

#include "ConfigSettings/SettingsValueBool.h"
#include "ConfigSettings/SettingsValueEnums.h"
#include "ConfigSettings/SettingsValueRange.h"
#include "ConfigSettings/SettingsValueSeries.h"
#include "ConfigSettings/SettingsValueString.h"
#include "QtConfig/SettingsManager.h"

#include <QList>
#include <QString>

namespace ConfigSettings
{
SettingsManager* manager();
void initAll();
QString toString(const QString& name, const QString& separator);
bool updateAll();
bool commitAll();
SettingsValueBase* setting(const QString& name);
bool isSetting(const QString& name);
QList<SettingsValueBase*> settings();

#define SV_KEY(Group, accessor, ValueClass, key, ...)                                                                  \
    namespace Group                                                                                                    \
    {                                                                                                                  \
    ValueClass* accessor();                                                                                            \
    }
#define SV_KEYN(Group, accessor, ValueClass, key, first, count, ...)                                                   \
    namespace Group                                                                                                    \
    {                                                                                                                  \
    ValueClass* accessor(int index);                                                                                   \
    }
#define SV_TOP(accessor, ValueClass, key, ...) ValueClass* accessor();
#include "ConfigSettings/ConfigSettingsTable.def"
#undef SV_KEY
#undef SV_KEYN
#undef SV_TOP
} // namespace ConfigSettings
