// The node factory: one class per element type that the library knows.
#include "IsoXml/AllocationElements.h"
#include "IsoXml/CodedComment.h"
#include "IsoXml/ContactNode.h"
#include "IsoXml/DataLogValue.h"
#include "IsoXml/DesignatedElements.h"
#include "IsoXml/ExternalFileElements.h"
#include "IsoXml/Farm.h"
#include "IsoXml/GeometryElements.h"
#include "IsoXml/GridCell.h"
#include "IsoXml/OperationTechniqueLinks.h"
#include "IsoXml/PartField.h"
#include "IsoXml/Position.h"
#include "IsoXml/ProcessDataVariable.h"
#include "IsoXml/Product.h"
#include "IsoXml/ProductAllocation.h"
#include "IsoXml/StructureNodes.h"
#include "IsoXml/Task.h"
#include "IsoXml/TaskData.h"
#include "IsoXml/Time.h"
#include "IsoXml/TimeLog.h"
#include "IsoXml/TreatmentZone.h"
#include "IsoXml/ValuePresentation.h"

namespace IsoXml
{
// Returns a new node in its default state, owned by the caller, or null when the type has no class
// here; test the result before using it. A new element class needs its header above and a case
// below, under the same constant that its type() returns.
std::unique_ptr<BaseNode> createNode(int type)
{
    switch (type)
    {
    // The three structure nodes mark positions in the input and are not elements of their own.
    // GridReader and LogReader create theirs directly, without coming through here.
    case NodeType::SOF:
        return std::make_unique<StartOfFile>();
    // The underscore is needed because EOF is a macro in the C standard library and would be
    // replaced before the compiler sees the name. The code text for this type is still "EOF".
    case NodeType::EOF_:
        return std::make_unique<EndOfFile>();
    // The caller still has to say which element ends, as GridReader does with setEndType().
    case NodeType::END:
        return std::make_unique<EndElement>();
    case NodeType::CCT:
        return std::make_unique<CodedComment>();
    case NodeType::CCG:
        return std::make_unique<CodedCommentGroup>();
    case NodeType::CCL:
        return std::make_unique<CodedCommentListValue>();
    case NodeType::CAN:
        return std::make_unique<CommentAllocation>();
    case NodeType::CTP:
        return std::make_unique<CropType>();
    case NodeType::CVT:
        return std::make_unique<CropVariety>();
    case NodeType::CPC:
        return std::make_unique<CulturalPractice>();
    case NodeType::CTR:
        return std::make_unique<Customer>();
    case NodeType::DLV:
        return std::make_unique<DataLogValue>();
    case NodeType::FRM:
        return std::make_unique<Farm>();
    // The cell starts with an empty zone reference, which readAttributes() or
    // setTreatmentZoneIdRef() fills.
    case NodeType::GCL:
        return std::make_unique<GridCell>();
    case NodeType::ISO:
        return std::make_unique<TaskData>();
    case NodeType::LSG:
        return std::make_unique<LineString>();
    // This code and the two after it differ in their last letter only, so check the class when
    // editing them.
    case NodeType::OTQ:
        return std::make_unique<OperationTechnique>();
    case NodeType::OTR:
        return std::make_unique<OperationTechniqueReference>();
    case NodeType::OTP:
        return std::make_unique<OperationTechniquePractice>();
    case NodeType::PFD:
        return std::make_unique<PartField>();
    // Easily confused with PTN below: PNT is the geometry point, PTN the Position class.
    case NodeType::PNT:
        return std::make_unique<Point>();
    case NodeType::PLN:
        return std::make_unique<Polygon>();
    case NodeType::PTN:
        return std::make_unique<Position>();
    case NodeType::PDV:
        return std::make_unique<ProcessDataVariable>();
    case NodeType::PDT:
        return std::make_unique<Product>();
    case NodeType::PAN:
        return std::make_unique<ProductAllocation>();
    case NodeType::PGP:
        return std::make_unique<ProductGroup>();
    case NodeType::TSK:
        return std::make_unique<Task>();
    case NodeType::TIM:
        return std::make_unique<Time>();
    case NodeType::TLG:
        return std::make_unique<TimeLog>();
    case NodeType::TZN:
        return std::make_unique<TreatmentZone>();
    case NodeType::VPN:
        return std::make_unique<ValuePresentation>();
    case NodeType::WKR:
        return std::make_unique<Worker>();
    case NodeType::WAN:
        return std::make_unique<WorkerAllocation>();
    case NodeType::XFC:
        return std::make_unique<ExternalFileContents>();
    case NodeType::XFR:
        return std::make_unique<ExternalFileReference>();
    // Also covers types that have a row in the code table but no case here, such as DVC and GRD.
    // For those nodeTypeFromCode() succeeds, and only this null shows that no node can be built.
    default:
        return nullptr;
    }
}
} // namespace IsoXml
