// The generic tree model over a core node tree.
#include "app/main_window/node_tree_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

namespace tavlen::testing {
namespace {

// The chapter 第二章 is added before 第一章, so finding it at row 0 shows that rows follow insertion
// order and not the order of titles.
TEST(NodeTreeModelTest, ShowsNodesUnderTheirParentsInTheOrderAdded) {
    shell::NodeTree tree;
    ASSERT_TRUE(tree.Add("", "Root0", "乙科", true));
    ASSERT_TRUE(tree.Add("Root0", "Root_章节练习0", "章节练习", true));
    ASSERT_TRUE(tree.Add("Root_章节练习0", "K_乙科_章节练习_第二章_0", "第二章", false));
    ASSERT_TRUE(tree.Add("Root_章节练习0", "K_乙科_章节练习_第一章_1", "第一章", false));
    ASSERT_TRUE(tree.Add("", "Root1", "综合试卷", true));
    EXPECT_FALSE(tree.Add("Root1", "Root0", "again", false));  // a key is added once
    EXPECT_FALSE(tree.Add("nowhere", "H_x", "x", false));      // the parent must exist

    app::NodeTreeModel model;
    // Attached while the model is still empty, so the tester watches both Show calls; in Warning
    // mode it logs a broken model rule instead of failing the test.
    QAbstractItemModelTester tester(&model,
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    model.Show(tree);
    ASSERT_EQ(model.rowCount(), 2);
    // The inner index is Root0, the outer one its first child.
    const QModelIndex category = model.index(0, 0, model.index(0, 0));
    EXPECT_EQ(category.data().toString(), QStringLiteral("章节练习"));
    ASSERT_EQ(model.rowCount(category), 2);
    EXPECT_EQ(model.index(0, 0, category).data(app::kNodeKeyRole).toString(),
              QStringLiteral("K_乙科_章节练习_第二章_0"));
    EXPECT_EQ(model.IndexOfKey(QStringLiteral("K_乙科_章节练习_第一章_1")),
              model.index(1, 0, category));
    EXPECT_FALSE(model.IndexOfKey(QStringLiteral("H_none")).isValid());

    // This tree is a temporary that ends with the statement, so the row count below is read after
    // it is gone.
    model.Show(shell::NodeTree{});
    EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace
}  // namespace tavlen::testing
