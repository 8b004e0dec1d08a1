// What the console knows of one detected module: names for the About page and its versions.
#pragma once

#include <string>

class ModuleInfo
{
public:
    ModuleInfo(const std::string& name = std::string(), const std::string& description = std::string());

    void setNameAndDescription(const std::string& name, const std::string& description);
    // Marks the record known.
    void setVersions(const std::string& primary, const std::string& secondary);
    void clear();

    std::string name() const { return m_name; }
    std::string description() const { return m_description; }
    bool known() const { return m_bKnown; }
    std::string primaryVersion() const { return m_primary; }
    std::string secondaryVersion() const { return m_secondary; }

private:
    std::string m_name;
    std::string m_description;
    bool m_bKnown = false;
    std::string m_primary;
    std::string m_secondary;
};
