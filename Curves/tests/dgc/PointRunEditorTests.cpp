// The point list editor keeps the order of the points it does not delete, wherever the gap is
// and wherever the deletion falls, and hands the deleted points over in the order of deletion.
#include "dgc/PointRunEditor.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

using Sarnith::DGC_TCurvePoint;
using Sarnith::PointRunEditor;

namespace {

TEST(SarnithDgcPointRunEditor, DeletesAnywhereAsAPlainList)
{
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        const int n = 1 + static_cast<int>(random() % 40);
        std::vector<std::unique_ptr<DGC_TCurvePoint>> owned;
        std::vector<DGC_TCurvePoint*> slots;
        for (int i = 0; i < n; ++i) {
            owned.push_back(std::make_unique<DGC_TCurvePoint>(i, i));
            slots.push_back(owned.back().get());
        }
        std::vector<DGC_TCurvePoint*> plain = slots;
        std::vector<DGC_TCurvePoint*> dropped, plainDropped;
        {
            PointRunEditor editor(slots.data(), n, dropped);
            // Gaps and deletions on either side of the gap, near it and far from it.
            for (int step = 0; step < n && editor.Count() > 0; ++step) {
                editor.MoveTo(static_cast<int>(random() % (editor.Count() + 1)));
                const int at = static_cast<int>(random() % editor.Count());
                plainDropped.push_back(plain[static_cast<std::size_t>(at)]);
                plain.erase(plain.begin() + at);
                editor.Delete(at);
                ASSERT_EQ(editor.Count(), static_cast<int>(plain.size()));
                for (int i = 0; i < editor.Count(); ++i)
                    ASSERT_EQ(&editor.At(i), plain[static_cast<std::size_t>(i)]) << "round " << round;
            }
            ASSERT_EQ(editor.Done(), static_cast<int>(plain.size()));
        }
        for (std::size_t i = 0; i < plain.size(); ++i)
            EXPECT_EQ(slots[i], plain[i]) << "round " << round;
        for (std::size_t i = plain.size(); i < slots.size(); ++i)
            EXPECT_EQ(slots[i], nullptr);
        EXPECT_EQ(dropped, plainDropped);
    }
}

} // namespace
