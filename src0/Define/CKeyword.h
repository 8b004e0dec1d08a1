// The file types of the keyword data files and the record keywords and method texts they hold.
#pragma once

class CKeyword
{
public:
    // File types; 7 and 11 have no entry.
    static constexpr int I_FT_START = 0;
    static constexpr int I_FT_GMF = 1;
    static constexpr int I_FT_BND = 2;
    static constexpr int I_FT_RCD = 3;
    static constexpr int I_FT_GLN = 4;
    static constexpr int I_FT_ARM = 5;
    static constexpr int I_FT_SPT = 6;
    static constexpr int I_FT_JOB = 8;
    static constexpr int I_FT_EVP = 9;
    static constexpr int I_FT_RPT = 10;
    static constexpr int I_FT_END = 12;

    // File records.
    static constexpr const char* FILE_HEADER = "$FH___";
    static constexpr const char* FILE_VERSION = "$FV___";
    static constexpr const char* MODIFY_DATE = "$MDAT_";
    static constexpr const char* START_DATA = "$SDATA";
    static constexpr const char* END_DATA = "$EDATA";
    static constexpr const char* DELETED = "$DELET";
    static constexpr const char* EXTENTS = "$XF___";

    // Points.
    static constexpr const char* POINT = "$PT___";
    static constexpr const char* POINT_H = "$PT__H";
    static constexpr const char* POINT_U = "$PT__U";
    static constexpr const char* POINT_NOTE = "$PTN__";
    static constexpr const char* POINT_SAMPLE = "$PTS__";

    // Polylines, intervals, applied records, record units, rate regions.
    static constexpr const char* START_POLYLINE = "$SPL__";
    static constexpr const char* START_POLYLINE_U = "$SPL_U";
    static constexpr const char* POLYLINE_VERTEX = "$PL___";
    static constexpr const char* POLYLINE_VERTEX_H = "$PL__H";
    static constexpr const char* END_POLYLINE = "$EPL__";
    static constexpr const char* START_POLYLINE_ITV = "$SPLI_";
    static constexpr const char* START_POLYLINE_ITV_U = "$SPLIU";
    static constexpr const char* END_POLYLINE_ITV = "$EPLI_";
    static constexpr const char* START_POLYLINE_REC = "$SPLR_";
    static constexpr const char* START_POLYLINE_REC_U = "$SPLRU";
    static constexpr const char* END_POLYLINE_REC = "$EPLR_";
    static constexpr const char* RECORD_UNITS = "$CSU__";
    static constexpr const char* START_REGION = "$SRG__";
    static constexpr const char* END_REGION = "$ERG__";

    // Polygons, boundaries, guide polygons.
    static constexpr const char* START_POLYGON = "$SPG__";
    static constexpr const char* POLYGON_VERTEX = "$PG___";
    static constexpr const char* POLYGON_VERTEX_H = "$PG__H";
    static constexpr const char* END_POLYGON = "$EPG__";
    static constexpr const char* START_BOUNDARY = "$SPGB_";
    static constexpr const char* END_BOUNDARY = "$EPGB_";
    static constexpr const char* START_GUIDEPOLYGON = "$SPGG_";
    static constexpr const char* END_GUIDEPOLYGON = "$EPGG_";

    // Guides.
    static constexpr const char* GUIDELINE = "$GL___";
    static constexpr const char* START_GUIDETURN = "$SGT__";
    static constexpr const char* START_GUIDETURN_U = "$SGT_U";
    static constexpr const char* GUIDETURN_VERTEX = "$GT___";
    static constexpr const char* END_GUIDETURN = "$EGT__";
    static constexpr const char* GUIDECIRCLE = "$GC___";
    static constexpr const char* START_ADAPTIVECURVE = "$SAC__";
    static constexpr const char* START_ADAPTIVECURVE_U = "$SAC_U";
    static constexpr const char* ADAPTIVECURVE_MAIN = "$AM___";
    static constexpr const char* ADAPTIVECURVE_LEFT = "$AL___";
    static constexpr const char* ADAPTIVECURVE_RIGHT = "$AR___";
    static constexpr const char* END_ADAPTIVECURVE = "$EAC__";

    // Older records, only looked at to find a file's zone.
    static constexpr const char* OLD_GUIDELINE = "$GL";
    static constexpr const char* OLD_GRID = "$GRID";
    static constexpr const char* OLD_UL_TEXT = "$ULTXT";
    static constexpr const char* OLD_CENTRE_PIVOT = "$CPV__";

    // How an object was recorded.
    static constexpr const char* METHOD_MARK = "mrk";
    static constexpr const char* METHOD_STREAM = "str";
    static constexpr const char* METHOD_NOTE = "nte";

    // Polygon sides.
    static constexpr const char* SIDE_EXTERIOR = "ext";
    static constexpr const char* SIDE_INTERIOR = "int";
    static constexpr const char* SIDE_UNKNOWN = "unk";

    // 0 for an extension of no type; compared without case.
    static int iGetFileTypeFromExt(const char* pcExt);
    // Cut to iSize - 1 characters; empty for the types without an entry.
    static void vGetFileExt(int iType, char* pcOut, int iSize);
    static void vGetFileType(int iType, char* pcOut, int iSize);
    // 0 for the types without an entry.
    static float fGetFileVersion(int iType);
};
