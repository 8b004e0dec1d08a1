/*
 * Passes each new value through a change record and emits the matching signal only when bUpdate
 * returns true. The rates go through channel(), which checks the index first. Pressure and tip
 * also meet in refreshDropSize, which runs before their own signals, so a slot on either can
 * already read the matching drop size.
 */
#include "Model/RateControlModel.h"

#include "Tools/ServiceRoot.h"
#include "Tools/SvAssert.h"

namespace RateControlModel
{

Model& model()
{
    return Services::service<Model>("RateControlModel::model");
}

Model::Model() : QObject(nullptr)
{
    // Qt needs these types registered before a queued connection can carry them.
    qRegisterMetaType<TipInfoCommon::DropSize>();
    qRegisterMetaType<VaxmorTipTable::VaxmorTipInfo>();
}

const Model::Channel& Model::channel(int chan) const
{
    // Valid indexes are 0 to 7; a negative one would become a huge size_t below.
    SV_ASSERT(chan >= 0);
    SV_ASSERT(chan < maxChannels);
    return m_channels[static_cast<size_t>(chan)];
}

Model::Channel& Model::channel(int chan)
{
    // Reuses the const overload and its checks; dropping const is allowed because this object is
    // not const.
    return const_cast<Channel&>(static_cast<const Model*>(this)->channel(chan));
}

double Model::activeRate(int chan) const
{
    return channel(chan).active.value;
}
double Model::overrideTargetRate(int chan) const
{
    return channel(chan).targetOverride.value;
}
double Model::targetRate(int chan) const
{
    return channel(chan).target.value;
}

void Model::setActiveRate(int chan, double value)
{
    if (channel(chan).active.bUpdate(value))
        emit activeRateChanged(chan, value);
}

void Model::setTargetRateOverride(int chan, double value)
{
    if (channel(chan).targetOverride.bUpdate(value))
        emit targetRateOverrideChanged(chan, value);
}

void Model::setTargetRate(int chan, double value)
{
    if (channel(chan).target.bUpdate(value))
        emit targetRateChanged(chan, value);
}

void Model::setHaveSystemPressureSensor(bool haveSensor)
{
    if (m_haveSensor.bUpdate(haveSensor))
        emit haveSystemPressureSensorChanged(haveSensor);
}

void Model::setSystemPressureSensorConnected(bool isConnected)
{
    if (m_sensorConnected.bUpdate(isConnected))
        emit isSystemPressureSensorConnectedChanged(isConnected);
}

void Model::setSystemPressure(double value)
{
    if (!m_pressure.bUpdate(value))
        return;
    m_pressureReceived = true;
    refreshDropSize();
    emit systemPressureChanged(value);
}

void Model::setTipInfo(VaxmorTipTable::VaxmorTipInfo tip)
{
    // No comparison is made, so tipChanged goes out even for the same tip.
    m_haveTip = true;
    m_tip = tip;
    refreshDropSize();
    emit tipChanged();
}

void Model::setTripHectares(double value)
{
    if (m_tripHectares.bUpdate(value))
        emit tripHectaresChanged(value);
}

void Model::refreshDropSize()
{
    // Before the first pressure arrives, a known tip is looked up at the initial 0.0.
    const TipInfoCommon::DropSize size =
        m_haveTip ? TipInfoCommon::dropSize(m_tip.stTip, static_cast<float>(m_pressure.value))
                  : TipInfoCommon::NoDropSize;
    if (m_dropSize.bUpdate(size))
        emit dropSizeChanged(size);
}

} // namespace RateControlModel
