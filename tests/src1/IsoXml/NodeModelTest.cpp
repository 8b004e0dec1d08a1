/*
 * Checks the parts the readers are built on: type numbers and their codes, the node factory, end
 * elements, child tables, identifier normalisation, marks for variable entries and the registry
 * that finds nodes by identifier. Nodes are made directly, and setLineNumber() supplies the line
 * that the error texts quote. The registry tests mix raw and owning pointers, because who must
 * delete a node depends on whether add() accepted it and on how it left the registry.
 */
#include "IsoXmlTestUtil.h"

#include "IsoXml/ContactNode.h"
#include "IsoXml/IdRegistry.h"
#include "IsoXml/NodeTypes.h"
#include "IsoXml/Position.h"
#include "IsoXml/StructureNodes.h"
#include "IsoXml/Task.h"

#include <gtest/gtest.h>

#include <memory>

namespace NodeModelTestFile {

using namespace IsoXml;
using IsoXmlTest::errorOf;

TEST(IsoXmlNodeTypes, CodesAndNamesRoundTripAndUnknownNumbersAreUkn)
{
    for (int t = 0; t < NodeType::Count; ++t)
    {
        EXPECT_EQ(nodeTypeFromCode(nodeTypeCode(t)), t) << t;
    }
    // Numbers outside the table, above or below, give a placeholder instead of an exception; the
    // opposite direction throws, as the loop below shows.
    EXPECT_EQ(nodeTypeCode(46), "UKN");
    EXPECT_EQ(nodeTypeCode(-1), "UKN");
    EXPECT_EQ(nodeTypeName(46), "Unknown");
    EXPECT_EQ(nodeTypeName(29), "Part of Field");
    EXPECT_EQ(nodeTypeFromCode("SOF"), 0);
    EXPECT_EQ(nodeTypeFromCode("END"), 2);
    EXPECT_EQ(nodeTypeFromCode("ISO"), 24);
    // Codes must match exactly: the long root element name, lower case and an empty string are all
    // refused.
    for (const char* bad : {"ISO11783_TaskData", "tsk", ""})
    {
        EXPECT_EQ(errorOf([&] { nodeTypeFromCode(bad); }),
                  std::string("Unknown ISO XML node type abbreviation: \"") + bad + "\".");
    }
}

TEST(IsoXmlNodeTypes, FactoryMakesEveryClassedTypeAndNothingElse)
{
    // 46 and -1 are the numbers that nodeTypeCode() answers with UKN; the others have no node
    // class. A type that gains a class must leave this list, or the null check fails.
    const QList<int> noClass{7, 12, 14, 15, 16, 17, 18, 19, 20, 22, 46, -1};
    for (int t = -1; t <= 46; ++t)
    {
        std::unique_ptr<BaseNode> node = createNode(t);
        if (noClass.contains(t))
        {
            EXPECT_EQ(node, nullptr) << t;
            continue;
        }
        ASSERT_NE(node, nullptr) << t;
        EXPECT_EQ(node->type(), t);
        EXPECT_EQ(node->lineNumber(), 0);
    }
}

TEST(IsoXmlNodeTypes, EndElementRefusesStructureTypesAndClonesKeepTheEndType)
{
    EndElement end;
    end.setLineNumber(7);
    // 2 is the element's own code, END, and stands until a real type is set. The setter refuses
    // it, so this starting value cannot be put back by hand.
    EXPECT_EQ(end.endType(), 2);
    EXPECT_EQ(errorOf([&] { end.setEndType(0); }), "Error (END:7): May not set the end node type to SOF.");
    EXPECT_EQ(errorOf([&] { end.setEndType(1); }), "Error (END:7): May not set the end node type to EOF.");
    EXPECT_EQ(errorOf([&] { end.setEndType(2); }), "Error (END:7): May not set the end node type to END.");
    EXPECT_EQ(end.endType(), 2);
    // Only the three structure types are refused; a number that belongs to no type passes.
    end.setEndType(99);
    EXPECT_EQ(end.endType(), 99);
    end.setEndType(45);
    std::unique_ptr<BaseNode> copy = end.clone();
    EXPECT_EQ(static_cast<EndElement*>(copy.get())->endType(), 45);
    EXPECT_EQ(copy->lineNumber(), 7);
}

TEST(IsoXmlNodeTypes, DeclareChildInsertsReplacesAndRemoves)
{
    ChildrenMap map;
    // A count of 0 removes the entry or adds none, and a later count replaces the earlier one: 2
    // and then 3 gives 3, not 5.
    declareChild(map, 5, 0);
    EXPECT_TRUE(map.isEmpty());
    declareChild(map, 5, 2);
    declareChild(map, 5, 3);
    EXPECT_EQ(map.value(5), 3);
    declareChild(map, 5, 0);
    EXPECT_TRUE(map.isEmpty());

    // The map is empty again here, so the keys compared below come from the task alone.
    Task task;
    task.declareChildren(map);
    EXPECT_EQ(map.keys(), (QList<int>{6, 7, 12, 15, 22, 28, 35, 38, 39, 40, 43}));
}

TEST(IsoXmlNodeTypes, NormalizeIdTable)
{
    struct Case
    {
        const char* id;
        const char* key;
    };
    // The part after the three letters is padded with zeros to 11 characters, a minus sign
    // included: TSK1 gains ten zeros, TSK-1 gains nine after the sign. Twelve digits are already
    // longer and stay uncut.
    for (const Case& c :
         {Case{"TSK1", "TSK00000000001"}, Case{"TSK-1", "TSK-0000000001"}, Case{"TSK01", "TSK00000000001"},
          Case{"TSK12345678901", "TSK12345678901"}, Case{"TSK123456789012", "TSK123456789012"}})
    {
        EXPECT_EQ(normalizeId(c.id), c.key) << c.id;
    }
    EXPECT_EQ(errorOf([] { normalizeId("TSK"); }),
              "An identifier must be at minimum 4 characters long. \"TSK\" is not.");
}

TEST(IsoXmlNodeTypes, LogDataPermissionAndMarks)
{
    Position p;
    p.setLineNumber(3);
    EXPECT_EQ(errorOf([&] { p.setVariableEntry(Position::North, true); }),
              "Error (PTN:3): Variable entries, \"north\", are not permitted for this node at this time.");
    p.setVariableEntriesPermitted(true);
    p.setVariableEntry(Position::North, true);
    p.setVariableEntry(Position::Hdop, true);
    // Granting the permission a second time keeps the marks made so far; withdrawing it, further
    // down, clears them.
    p.setVariableEntriesPermitted(true);
    EXPECT_TRUE(p.isVariableEntry(Position::North));

    // A copy keeps the marks but not the permission to add more.
    std::unique_ptr<Position> copy = cloneAs(p);
    EXPECT_TRUE(copy->isVariableEntry(Position::Hdop));
    EXPECT_FALSE(copy->variableEntriesPermitted());
    EXPECT_FALSE(errorOf([&] { copy->setVariableEntry(Position::East, true); }).empty());

    p.setVariableEntriesPermitted(false);
    EXPECT_FALSE(p.isVariableEntry(Position::North));
    EXPECT_FALSE(p.isVariableEntry(Position::Hdop));
}

namespace
{
// The caller owns the task until a registry accepts it. Tests that expect a refusal therefore hold
// it in a unique_ptr.
Task* newTask(const char* id)
{
    auto* t = new Task;
    t->setId(id);
    return t;
}
} // namespace

TEST(IsoXmlIdRegistry, FindsByNormalisedIdAndRefusesDuplicates)
{
    IdRegistry registry;
    Task* first = newTask("TSK1");
    EXPECT_TRUE(registry.add(first));
    EXPECT_FALSE(registry.add(nullptr));
    EXPECT_EQ(registry.find("TSK0001"), first);
    EXPECT_TRUE(registry.contains("TSK00000000001"));
    // TSK01 and TSK1 normalise to the same key, so this one is refused and stays with its
    // unique_ptr.
    std::unique_ptr<Task> second(newTask("TSK01"));
    EXPECT_FALSE(registry.add(second.get()));
    // take() hands the node back to the caller, so a second take() of the same identifier finds
    // nothing.
    std::unique_ptr<BaseNodeWithId> taken = registry.take("TSK1");
    EXPECT_EQ(taken.get(), first);
    EXPECT_EQ(registry.find("TSK1"), nullptr);
    EXPECT_EQ(registry.take("TSK1"), nullptr);

    Task empty;
    EXPECT_EQ(errorOf([&] { registry.add(&empty); }),
              "An identifier must be at minimum 4 characters long. \"\" is not.");
}

TEST(IsoXmlIdRegistry, RemovingARefusedNodeLeavesTheRegisteredOne)
{
    IdRegistry registry;
    Task* registered = newTask("TSK1");
    ASSERT_TRUE(registry.add(registered));
    std::unique_ptr<Task> refused(newTask("TSK01"));
    ASSERT_FALSE(registry.add(refused.get()));

    // Both tasks share one key, so removal has to compare the node itself; a lookup by identifier
    // alone would drop the registered task instead.
    EXPECT_FALSE(registry.remove(refused.get(), true));
    EXPECT_EQ(registry.find("TSK1"), registered);
    EXPECT_EQ(refused->id(), "TSK01"); // still alive: the registry never owned it

    // The flag asks for deletion, so the pointer must not be used after this call; the checks
    // below go by identifier.
    EXPECT_TRUE(registry.remove(registered, true));
    EXPECT_FALSE(registry.contains("TSK1"));
    EXPECT_FALSE(registry.remove("TSK1"));

    registry.add(newTask("TSK2"));
    EXPECT_TRUE(registry.remove("TSK0002"));
}

TEST(IsoXmlIdRegistry, ClearWithoutDeletingHandsNodesBack)
{
    IdRegistry registry;
    std::unique_ptr<Task> a(newTask("TSK1"));
    registry.add(a.get());
    // The unique_ptr still owns this task, so the registry may only forget it; clear(true) here
    // would lead to a double delete.
    registry.clear(false);
    EXPECT_EQ(registry.size(), 0);
    EXPECT_EQ(a->id(), "TSK1");
    registry.add(newTask("TSK3"));
    registry.add(newTask("TSK4"));
    registry.clear(true);
    EXPECT_EQ(registry.size(), 0);
}

}  // namespace NodeModelTestFile
