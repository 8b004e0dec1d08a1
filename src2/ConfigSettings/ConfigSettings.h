// The settings store: every key by name, the file they live in, and creation of the whole catalogue.
// The keys' own accessors are declared by group in the *Settings.h headers beside this one, each a
// value object that lives for the whole process. The first use of any accessor creates the
// settings manager and every setting, so all keys exist before any is read.
#pragma once

#include <QList>
#include <QString>

class SettingsManager;
class SettingsValueBase;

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
} // namespace ConfigSettings
