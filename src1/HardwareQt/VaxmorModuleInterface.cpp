/*
 * Creates the provider base without a QObject parent to own it.
 */
#include "HardwareQt/VaxmorModuleInterface.h"

VaxmorModuleInterface_Qt::VaxmorModuleInterface_Qt() : QObject(nullptr) {}

VaxmorModuleInterface_Qt::~VaxmorModuleInterface_Qt() = default;
