/*
 * Holds the current and the default value of one setting and sends each change through its
 * manager. A new value is stored in the object first, then handed to commit(), and only then
 * announced, so a listener on changed() already reads the new value here.
 */
#include "QtConfig/SettingsValueBase.h"

#include "QtConfig/SettingsManager.h"
#include "QtConfig/SettingsVariant.h"
#include "Tools/SvAssert.h"

SettingsValueBase::SettingsValueBase(const QString& name, const QVariant& defaultValue, SettingsManager* manager,
                                     const QString& text1, const QString& text2, const QStringList& strSeries)
    : QObject(manager), m_name(name), m_text1(text1), m_text2(text2), m_value(defaultValue), m_manager(manager),
      m_default(defaultValue), m_strSeries(strSeries)
{
    if (m_manager == nullptr)
        SV_FAIL("m_manager != __null");
    SV_ASSERT(!m_name.isEmpty());
    // Only the base part exists at this point, so a virtual call made during registration would
    // not reach a derived class.
    m_manager->registerSetting(this);
}

SettingsValueBase::~SettingsValueBase()
{
    m_manager = nullptr;
}

void SettingsValueBase::markInvalid()
{
    SV_FAIL("0 == 1");
}

bool SettingsValueBase::setVariant(const QVariant& value)
{
    // "5" against a held 5 counts as no change: the held value keeps its type and nothing is
    // committed or emitted.
    if (!m_valid || SettingsVariant::bEqual(value, m_value))
        return false;
    const QVariant previous = m_value;
    m_value = value;
    m_manager->commit(this);
    onVariantChanged(previous, m_value);
    return true;
}

bool SettingsValueBase::setStrValue(const QString&)
{
    SV_FAIL("0 == 1");
}

bool SettingsValueBase::updateValue()
{
    return m_manager->update(this);
}

bool SettingsValueBase::commitValue()
{
    return m_manager->commit(this);
}

bool SettingsValueBase::setDefault()
{
    return setVariant(m_default);
}

void SettingsValueBase::onVariantChanged(const QVariant&, const QVariant&)
{
    emit changed();
}
