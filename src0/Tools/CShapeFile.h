// A shapefile set written shape by shape: the geometry (.shp, .shx) through shapelib, the rows
// through m_clDBF, and on destruction the projection file. Vertices come as any point type whose
// X, Y and Z the three functions give.
#pragma once

#include "Tools/CDBFFile.h"
#include "Tools/VaxmorShape.h"

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace VaxmorShape
{

template <class Point, double (*fnX)(const Point&), double (*fnY)(const Point&), double (*fnZ)(const Point&)>
class CShapeFile
{
public:
    CShapeFile(const std::string& path, EMode mode, EShapeType type, const std::vector<SFieldDef>& fields)
        : m_hSHP(hCreate(path, mode, type)), m_eMode(mode), m_eShapeType(type), m_clDBF(path, mode, fields),
          m_strPath(path)
    {
    }

    virtual ~CShapeFile()
    {
        std::string name = m_strPath;
        if (name.empty() || name.back() != '.')
            name += '.';
        name += "prj";
        if (std::FILE* file = std::fopen(name.c_str(), "w"))
        {
            std::fprintf(file, "%s", pcWgs84Projection());
            std::fclose(file);
        }
        // The table closes before the geometry (member order).
    }

    CShapeFile(const CShapeFile&) = delete;
    CShapeFile& operator=(const CShapeFile&) = delete;

    void vStartPart(EPartType type)
    {
        m_aiPartStart.push_back(static_cast<int>(m_adX.size()));
        m_aiPartType.push_back(iShapelibPartType(type));
    }

    void vAddPoint(const Point& point, double measure)
    {
        m_adX.push_back(fnX(point));
        m_adY.push_back(fnY(point));
        m_adZ.push_back(fnZ(point));
        m_adM.push_back(bHasMeasures(m_eShapeType) ? measure : 0.0);
        if (m_eShapeType == ePoint || m_eShapeType == ePointM || m_eShapeType == ePointZ)
            vWriteShape();
    }

    // Nothing while no vertex is collected.
    void vWriteShape()
    {
        if (m_adX.empty())
            return;
        if (m_aiPartStart.empty())
            m_aiPartStart.push_back(0);
        SHPObject* shape =
            SHPCreateObject(iShapelibShapeType(m_eShapeType), -1, static_cast<int>(m_aiPartStart.size()),
                            m_aiPartStart.data(), m_aiPartType.empty() ? nullptr : m_aiPartType.data(),
                            static_cast<int>(m_adX.size()), m_adX.data(), m_adY.data(), m_adZ.data(), m_adM.data());
        vClearShape();
        vWrite(shape);
    }

    // A record without geometry: keeps a row that has no vertices level with its shape record.
    void vWriteNullShape()
    {
        vClearShape();
        vWrite(SHPCreateSimpleObject(SHPT_NULL, 0, nullptr, nullptr, nullptr));
    }

    std::size_t uiVertexCount() const { return m_adX.size(); }
    const std::string& strPath() const { return m_strPath; }

private:
    struct SClose
    {
        void operator()(SHPInfo* handle) const { SHPClose(handle); }
    };

    static SHPInfo* hCreate(const std::string& path, EMode mode, EShapeType type)
    {
        if (mode != eCreate && mode != eOverwrite)
            throw CNotImplemented();
        if (mode == eOverwrite)
            ::unlink(path.c_str());
        SHPInfo* handle = SHPCreate(path.c_str(), iShapelibShapeType(type));
        if (handle == nullptr)
            throw CCouldNotCreate();
        return handle;
    }

    void vClearShape()
    {
        m_adX.clear();
        m_adY.clear();
        m_adZ.clear();
        m_adM.clear();
        m_aiPartStart.clear();
        m_aiPartType.clear();
    }

    void vWrite(SHPObject* shape)
    {
        if (shape == nullptr)
            throw CWriteFailed();
        const int written = SHPWriteObject(m_hSHP.get(), -1, shape);
        SHPDestroyObject(shape);
        // A lost record would shift every later row onto the wrong shape.
        if (written < 0)
            throw CWriteFailed();
    }

    std::unique_ptr<SHPInfo, SClose> m_hSHP;
    EMode m_eMode;
    EShapeType m_eShapeType;
    std::vector<double> m_adX;
    std::vector<double> m_adY;
    std::vector<double> m_adZ;
    std::vector<double> m_adM;
    std::vector<int> m_aiPartStart;
    std::vector<int> m_aiPartType;

public:
    CDBFFile m_clDBF;

private:
    std::string m_strPath;
};

} // namespace VaxmorShape
