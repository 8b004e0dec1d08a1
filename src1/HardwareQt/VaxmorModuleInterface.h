// How the rest of the console asks a module provider about its module.
#pragma once

#include "HardwareQt/ModuleInfo.h"

#include <QObject>

class VaxmorModuleInterface
{
public:
    virtual ~VaxmorModuleInterface() = default;
    // reprobe false, waitMs -1: the last probe's answer without asking again.
    virtual bool haveDevice(bool reprobe, int waitMs) = 0;
    virtual bool deviceCompatible(bool reprobe, int waitMs) = 0;
    virtual ModuleInfo* moduleInfo() = 0;
    virtual ModuleInfo* secondModuleInfo() = 0;
};

#define VaxmorModuleInterface_iid "velkanor.VaxmorModuleInterface"
Q_DECLARE_INTERFACE(VaxmorModuleInterface, VaxmorModuleInterface_iid)

class VaxmorModuleInterface_Qt : public QObject, public VaxmorModuleInterface
{
    Q_OBJECT
    Q_INTERFACES(VaxmorModuleInterface)

public:
    VaxmorModuleInterface_Qt();
    ~VaxmorModuleInterface_Qt() override;

signals:
    void probeFinished(bool haveDevice, bool deviceCompatible);
};
