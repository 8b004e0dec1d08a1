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
BaseNode* createNode(int type)
{
    switch (type)
    {
    case NodeType::SOF:
        return new StartOfFile;
    case NodeType::EOF_:
        return new EndOfFile;
    case NodeType::END:
        return new EndElement;
    case NodeType::CCT:
        return new CodedComment;
    case NodeType::CCG:
        return new CodedCommentGroup;
    case NodeType::CCL:
        return new CodedCommentListValue;
    case NodeType::CAN:
        return new CommentAllocation;
    case NodeType::CTP:
        return new CropType;
    case NodeType::CVT:
        return new CropVariety;
    case NodeType::CPC:
        return new CulturalPractice;
    case NodeType::CTR:
        return new Customer;
    case NodeType::DLV:
        return new DataLogValue;
    case NodeType::FRM:
        return new Farm;
    case NodeType::GCL:
        return new GridCell;
    case NodeType::ISO:
        return new TaskData;
    case NodeType::LSG:
        return new LineString;
    case NodeType::OTQ:
        return new OperationTechnique;
    case NodeType::OTR:
        return new OperationTechniqueReference;
    case NodeType::OTP:
        return new OperationTechniquePractice;
    case NodeType::PFD:
        return new PartField;
    case NodeType::PNT:
        return new Point;
    case NodeType::PLN:
        return new Polygon;
    case NodeType::PTN:
        return new Position;
    case NodeType::PDV:
        return new ProcessDataVariable;
    case NodeType::PDT:
        return new Product;
    case NodeType::PAN:
        return new ProductAllocation;
    case NodeType::PGP:
        return new ProductGroup;
    case NodeType::TSK:
        return new Task;
    case NodeType::TIM:
        return new Time;
    case NodeType::TLG:
        return new TimeLog;
    case NodeType::TZN:
        return new TreatmentZone;
    case NodeType::VPN:
        return new ValuePresentation;
    case NodeType::WKR:
        return new Worker;
    case NodeType::WAN:
        return new WorkerAllocation;
    case NodeType::XFC:
        return new ExternalFileContents;
    case NodeType::XFR:
        return new ExternalFileReference;
    default:
        return nullptr;
    }
}
} // namespace IsoXml
