// What the rate controllers and the rate pages share about product application: per channel the
// target rate, the operator's override and the measured rate, the system pressure and its sensor,
// the nozzle tip with the drop-size class it gives at that pressure, and the trip area. Device
// links write into it; pages, gauges and formatters follow its signals. Rates are kept in whatever
// unit the writer supplies, pressure in bar.
#pragma once

#include "Nozzle/TipInfoCommon.h"
#include "Nozzle/VaxmorTipTable.h"
#include "Tools/ChangeRecord.h"

#include <QObject>

#include <array>

namespace RateControlModel
{

class Model : public QObject
{
    Q_OBJECT

public:
    static constexpr int maxChannels = 8;

    Model();

    double activeRate(int chan) const;
    double overrideTargetRate(int chan) const;
    double targetRate(int chan) const;
    double tripHectares() const { return m_tripHectares.value; }

    bool haveSystemPressureSensor() const { return m_haveSensor.value; }
    bool isSystemPressureSensorConnected() const { return m_sensorConnected.value; }
    double systemPressure() const { return m_pressure.value; }
    bool systemPressureReceived() const { return m_pressureReceived; }
    bool haveTip() const { return m_haveTip; }
    const VaxmorTipTable::VaxmorTipInfo& tipInfo() const { return m_tip; }
    TipInfoCommon::DropSize dropSize() const { return m_dropSize.value; }

signals:
    void activeRateChanged(int chan, double value);
    void targetRateOverrideChanged(int chan, double value);
    void targetRateChanged(int chan, double value);
    void haveSystemPressureSensorChanged(bool haveSensor);
    void isSystemPressureSensorConnectedChanged(bool isConnected);
    void systemPressureChanged(double value);
    void tipChanged();
    void dropSizeChanged(TipInfoCommon::DropSize dropSize);
    void tripHectaresChanged(double value);

public slots:
    void setActiveRate(int chan, double value);
    void setTargetRateOverride(int chan, double value);
    void setTargetRate(int chan, double value);
    void setHaveSystemPressureSensor(bool haveSensor);
    void setSystemPressureSensorConnected(bool isConnected);
    void setSystemPressure(double value);
    void setTipInfo(VaxmorTipTable::VaxmorTipInfo tip);
    void setTripHectares(double value);

private:
    struct Channel
    {
        ChangeRecord<double> active;
        ChangeRecord<double> targetOverride;
        ChangeRecord<double> target;
    };

    const Channel& channel(int chan) const;
    Channel& channel(int chan);
    void refreshDropSize();

    std::array<Channel, maxChannels> m_channels{};
    ChangeRecord<bool> m_haveSensor{false};
    ChangeRecord<bool> m_sensorConnected{false};
    ChangeRecord<double> m_pressure{0.0};
    bool m_pressureReceived = false;
    ChangeRecord<double> m_tripHectares;
    bool m_haveTip = false;
    VaxmorTipTable::VaxmorTipInfo m_tip{};
    ChangeRecord<TipInfoCommon::DropSize> m_dropSize{TipInfoCommon::NoDropSize};
};

// The console's one rate-control model, built on first use.
Model& model();

} // namespace RateControlModel

Q_DECLARE_METATYPE(TipInfoCommon::DropSize)
Q_DECLARE_METATYPE(VaxmorTipTable::VaxmorTipInfo)
