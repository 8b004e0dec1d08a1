// Builds the KML document of a job report in memory: a Document with nested folders and one
// placemark per geo data object, each with an inline style chosen by the object's kind. Points
// arrive in metres of the working UTM zone and are written as longitude, latitude, altitude.
#pragma once

#include <kml/dom.h>

#include <stack>
#include <string>

class CGeoData;
class CGeoObjectSet;

namespace AppliedRegions
{
class AppliedRegions;
} // namespace AppliedRegions

namespace VaxmorKML
{

class KMLError
{
public:
    virtual ~KMLError() = default;
};

// An object the document has no placemark for; nothing was added.
class UnhandledDataType : public KMLError
{
};

class KMLMaker
{
public:
    KMLMaker();
    ~KMLMaker();
    KMLMaker(const KMLMaker&) = delete;
    KMLMaker& operator=(const KMLMaker&) = delete;

    // The new folder becomes the one features go to, until it is closed.
    void vOpenFolder(const std::string& name);
    void vCloseFolder();
    // Null name: the kind's own; null description: none; null style: the kind's own.
    void vAddGeoData(const CGeoData* data, const char* name, const char* description, kmldom::StylePtr style);
    // One polygon per closed outline of product 0, holes included. The style is not used.
    void vAddAppliedRegions(const AppliedRegions::AppliedRegions* regions, const char* name, const char* description,
                            kmldom::StylePtr style);
    void vAddPointPlacemark(double latitude, double longitude, const char* name, const char* balloonText);
    // At the middle of the first applied record of the set; nothing without one.
    void vAddRecordSetMarker(const CGeoObjectSet* set, const char* name, const char* balloonText);

    const kmldom::KmlPtr& root() const { return m_kml; }

private:
    void vAppend(const kmldom::FeaturePtr& feature);

    kmldom::KmlPtr m_kml;
    std::stack<kmldom::ContainerPtr> m_folderStack;
};

} // namespace VaxmorKML
