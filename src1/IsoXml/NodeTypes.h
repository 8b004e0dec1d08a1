// Node type numbers of the task-data model, their three-letter codes and display names, the node
// factory, the children map and identifier normalisation.
#pragma once

#include <QMap>
#include <QString>

#include <memory>

namespace IsoXml
{
class BaseNode;

// The numbers are stored in nodes and compared with readers' output, so they never change.
namespace NodeType
{
enum : int
{
    SOF = 0,
    EOF_ = 1,
    END = 2,
    CCT = 3,
    CCG = 4,
    CCL = 5,
    CAN = 6,
    CNN = 7,
    CTP = 8,
    CVT = 9,
    CPC = 10,
    CTR = 11,
    DLT = 12,
    DLV = 13,
    DVC = 14,
    DAN = 15,
    DET = 16,
    DOR = 17,
    DPD = 18,
    DPT = 19,
    DVP = 20,
    FRM = 21,
    GRD = 22,
    GCL = 23,
    ISO = 24,
    LSG = 25,
    OTQ = 26,
    OTR = 27,
    OTP = 28,
    PFD = 29,
    PNT = 30,
    PLN = 31,
    PTN = 32,
    PDV = 33,
    PDT = 34,
    PAN = 35,
    PGP = 36,
    TSK = 37,
    TIM = 38,
    TLG = 39,
    TZN = 40,
    VPN = 41,
    WKR = 42,
    WAN = 43,
    XFC = 44,
    XFR = 45,
    Count = 46
};
} // namespace NodeType

using ChildrenMap = QMap<int, int>;

QString nodeTypeCode(int type);
QString nodeTypeName(int type);
int nodeTypeFromCode(const QString& code);

// A new node of the type's class, owned by the caller; null for a type without a class.
std::unique_ptr<BaseNode> createNode(int type);

void declareChild(ChildrenMap& children, int type, int multiplicity);

// Registry key of an identifier: equal identifiers give equal keys whatever their leading zeros.
QString normalizeId(const QString& id);
} // namespace IsoXml
