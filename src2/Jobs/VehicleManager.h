// The one owner of machine profiles: their lists in the three stores, and the copies between a
// profile and the live settings (those sit in VehicleManagerMapping.cpp).
#pragma once

#include "Jobs/DataManager.h"
#include "Jobs/VehicleInfo.h"

#include <QObject>
#include <QString>

namespace VehicleManager
{

class VehicleManager : public DataManagement::DataManager<VehicleInfoXml>
{
    Q_OBJECT

public:
    VehicleManager();
    ~VehicleManager() override;
    VehicleManager(const VehicleManager&) = delete;
    VehicleManager& operator=(const VehicleManager&) = delete;

    // A new internal profile named name, filled from the live settings. Any name is taken; the
    // pages ask before a second profile of one name is made.
    bool newVehicle(const QString& name);
    // A new internal profile holding every key of profile id, with its own ID and the given name.
    bool copyVehicle(const QString& id, const QString& name);
    // The folder number of the first internal profile of that exact name, or -1.
    int vehicleNameIndex(const QString& name) const;
    bool vehicleNameExists(const QString& name) const;

    // Profile id into the live settings; values a setting cannot take leave it as it was. False
    // only for an id that is no internal profile.
    bool loadVehicle(const QString& id);
    // The live settings into profile id, written to its file; false when it cannot be written.
    bool saveVehicle(const QString& id);

    QString itemDirectoryId() const override;
    QString itemFileName() const override;
    QString externalDirectory() const override;
    QString wifiDirectory() const override;

public slots:
    void loadInternalItems() override;
    void reloadInternalItems() override;
    void loadExternalItems() override;
    void loadWifiItems() override;
    void reloadExternalItems() override;
    void reloadWifiItems() override;
    // Writes the listed record of internal profile id to its file. False when id is no internal
    // profile, its folder is gone or the write fails; a vanished folder is not made again.
    bool writeVehicle(QString id);

private:
    // One numbered folder of the USB or WiFi store into its list.
    void loadStore(const QString& storeFolder, ItemList& list);
};

// The one manager, made on the first call.
VehicleManager& manager();

} // namespace VehicleManager
