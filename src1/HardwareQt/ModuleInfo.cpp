/*
 * Stores a module's names and versions separately, so that versions can come and go while the
 * names stay.
 */
#include "HardwareQt/ModuleInfo.h"

ModuleInfo::ModuleInfo(const std::string& name, const std::string& description)
    : m_name(name), m_description(description)
{
}

void ModuleInfo::setNameAndDescription(const std::string& name, const std::string& description)
{
    m_name = name;
    m_description = description;
}

void ModuleInfo::setVersions(const std::string& primary, const std::string& secondary)
{
    m_primary = primary;
    m_secondary = secondary;
    m_bKnown = true;
}

void ModuleInfo::clear()
{
    // The names are kept, so a later setVersions() completes the record again.
    m_bKnown = false;
    m_primary.clear();
    m_secondary.clear();
}
