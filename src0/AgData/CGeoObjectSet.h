// The owning container of a job's geo data objects: one list with a counter per class id, object
// ID allocation, copies and comparisons, and the reading and writing of a keyword data file's data
// section through a registry of start keywords per file type.
#pragma once

#include "AgData/CGeoData.h"

#include <list>
#include <memory>
#include <vector>

class CAgFile;

class CGeoObjectSet
{
public:
    static constexpr int I_RES_NOTHING_TO_WRITE = 400;
    static constexpr int I_RES_NO_ALTITUDE = 401;

    // A link of the set's order. The chain from the first node may run on into the nodes of a set
    // lent with +=; the nodes and their objects are owned by the set that made them.
    struct SObjNode
    {
        // A view: the object is held by the node of the set that made it.
        CGeoData* pclObject;
        SObjNode* pstNext;
    };

    // Filled when a read fails.
    struct SFileErrorInfo
    {
        int iResult = 0;
        int iClass = 0;
        // The failing start record's number among those of its kind read so far, from 1.
        unsigned uiCount = 0;
        unsigned uiPosCount = 0;
    };

    // Told about changes of the set's contents (1: collecting circle points, 0: stopped or done).
    class IListener
    {
    public:
        virtual ~IListener() = default;
        virtual void vNotify(int iFlag) = 0;
    };

    using Factory = std::unique_ptr<CGeoData> (*)(int iZone, int iHemisphere);
    using Progress = void (*)(void* pContext);

    class const_iterator
    {
    public:
        const_iterator(const SObjNode* pstNode, int iClass, const CGeoObjectSet* pclOwner);
        const_iterator& operator++();
        const_iterator operator++(int);
        bool operator==(const const_iterator& o) const;
        bool operator!=(const const_iterator& o) const { return !(*this == o); }
        // Without a node: an empty object of class 0 rather than a failure.
        const CGeoData& operator*() const { return *operator->(); }
        const CGeoData* operator->() const;
        CGeoData* pclGet() const { return m_pstNode ? m_pstNode->pclObject : nullptr; }

    private:
        void vSkipOtherClasses();

        const SObjNode* m_pstNode;
        int m_iClass;
        const CGeoObjectSet* m_pclOwner;
    };

    CGeoObjectSet(int iZone, int iHemisphere);
    CGeoObjectSet(const CGeoObjectSet&) = delete;
    CGeoObjectSet& operator=(const CGeoObjectSet&) = delete;
    virtual ~CGeoObjectSet();

    virtual void vGetExtents(CGeoData::SExtents* pstExtents, int iMode) const;
    virtual int iGetAltitudeRange(double adMinMax[2]);
    virtual void vBeforeWrite(CAgFile* /*pclFile*/) {}
    // Takes the file's version, then reads as iGetFromFile.
    virtual int iReadFromFile(CAgFile* pclFile, int iFromHere, SFileErrorInfo* pstError);
    virtual int iGetFromFile(CAgFile* pclFile, int iFromHere, SFileErrorInfo* pstError);
    virtual int iWriteSetRecords(CAgFile* /*pclFile*/) { return 0; }
    // At the tail; the set owns the object from now on.
    virtual void vAppendElement(std::unique_ptr<CGeoData> pclObject);
    // In descending class id order, behind the members of equal class id; the set owns it.
    virtual void vAddElement(std::unique_ptr<CGeoData> pclObject);
    virtual const_iterator begin(int iClass = 0) const;
    virtual const_iterator end() const;

    static int iGetDefaultZone() { return CGeoData::iGetDefaultZone(); }
    static int iGetDefaultHemisphere() { return CGeoData::iGetDefaultHemisphere(); }

    // Behind the last node, also one of a set lent with +=; the set owns the object.
    void vAddToEnd(std::unique_ptr<CGeoData> pclObject);
    // Unlinks the object and hands it back; null when it is no member.
    [[nodiscard]] std::unique_ptr<CGeoData> pclTakeObject(const CGeoData* pclObject);
    bool bIsAMember(const CGeoData* pclObject) const;
    bool bIsAnIdenticalMember(const CGeoData* pclObject) const;
    // Class 0: all objects.
    unsigned uiGetObjCount(int iClass = 0) const;
    unsigned uiGetTotalPosCount() const;
    unsigned uiGetTotalElementCount() const;
    // One more than the largest ID of the class; 1 when there is none.
    unsigned uiGetNextID(unsigned char ucClass) const;
    std::unique_ptr<CGeoData> pclCreateObjCopy(const CGeoData* pclSource, bool bNewID, unsigned uiID) const;
    // A copy with a new ID at the end of the list; the set owns it.
    CGeoData* pclPaste(const CGeoData* pclSource);
    // Lends the other set's nodes to this one until -=.
    CGeoObjectSet& operator+=(CGeoObjectSet* pclSet);
    CGeoObjectSet& operator-=(CGeoObjectSet* pclSet);
    void vGetFirstNode(SObjNode** ppstOut) const { *ppstOut = pstFirstObj; }

    void vRewindObjectPtr();
    // The next object of the class (0 any) and its 1-based place in the list; 0 at the end.
    unsigned uiGetNextObject(CGeoData** ppclOut, int iClass);
    CGeoData* pclGetNextObject(int iClass);
    void vMoveToObject(CGeoData* pclObject);

    void vAddListener(IListener* pclListener) { m_listeners.push_back(pclListener); }
    void vNotifyListeners(int iFlag);

    void vSetFileType(int iType);
    int iGetFileType() const { return m_iFileType; }
    int iGetFileVersion() const { return m_iFileVersion; }
    // A YYDDD date of a file written before version 1.31 corrected for that era's date error;
    // newer files' dates are returned unchanged.
    int iFixDate(int iDate) const;
    bool bIncompleteFile() const { return m_iIncompleteFile != 0; }
    // file: class by class in registry order (bByClass) or in list order. 400 for an empty set.
    int iWriteToFile(CAgFile* pclFile, bool bByClass, Progress pfnProgress = nullptr, void* pContext = nullptr);

    // The object a start record's class stands for; null for a kind not available.
    static std::unique_ptr<CGeoData> pclCreateForClass(int iClass, int iZone, int iHemisphere);

protected:
    struct SRegistryEntry
    {
        int iClass;
        unsigned uiCount;
        char acKeyword[6];
        Factory pfnCreate;
    };

    // A node this set made, with the object it owns.
    struct SOwnedNode : SObjNode
    {
        std::unique_ptr<CGeoData> pclOwned;
        const CGeoObjectSet* pclSet = nullptr;
        std::list<SOwnedNode>::iterator itSelf;
    };

    void vRegister(int iClass, const char* pcKeyword, Factory pfnCreate);
    SObjNode* pstNewNode(std::unique_ptr<CGeoData> pclObject, SObjNode* pstNext);
    // Unlinks the node and frees it; the object is handed back.
    std::unique_ptr<CGeoData> pclUnlink(SObjNode** ppstLink);

    int m_iConstructed = 0;
    SObjNode* pstFirstObj = nullptr;
    unsigned auiCounter[CGeoData::I_CLASS_MAXIMUM] = {};
    unsigned m_uiObjIndex = 0;
    SObjNode** ppstNextObj = &pstFirstObj;
    SObjNode** m_ppstObjPtr = &pstFirstObj;
    std::vector<IListener*> m_listeners;
    std::vector<SRegistryEntry> m_registry;
    // Storage only: the order is the chain's.
    std::list<SOwnedNode> m_nodes;
    int m_iFileType = 0;
    int m_iIncompleteFile = 0;
    int m_iFileVersion = 140;
};
