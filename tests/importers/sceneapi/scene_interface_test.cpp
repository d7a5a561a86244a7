// The interface is a binary contract with Zelvane's live library: these tests
// pin the order of its operations and the bodies the base class defines.
#include "tnxScene_api.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Records the slot number of every operation that reaches it.
class RecordingScene : public tnxScene_api {
public:
    // Slot numbers in the order the overrides ran. The second test expects exactly 1 to 67 in
    // ascending order with 2, 3 and 4 left out, because those three keep their base bodies here.
    std::vector<int> slots;
    void reservedOp1() override { slots.push_back(1); }
    // Operations returning bool answer through hit, so they return true, since every slot number
    // passed is at least 1.
    bool beginGroup(const char*, bool) override { return hit(5); }
    void endGroup() override { slots.push_back(6); }
    bool beginObject(const char*, bool) override { return hit(7); }
    void endObject() override { slots.push_back(8); }
    bool beginGeometry(const char*) override { return hit(9); }
    void endGeometry() override { slots.push_back(10); }
    bool beginAnimation(const char*, const char*) override { return hit(11); }
    // The int-returning operations hand back their own slot number, here 12.
    int endAnimation() override { return hit(12); }
    bool beginLoad(const char*) override { return hit(13); }
    void endLoad() override { slots.push_back(14); }
    bool beginOptions() override { return hit(15); }
    void endOptions() override { slots.push_back(16); }
    bool beginCamera(const char*) override { return hit(17); }
    void endCamera() override { slots.push_back(18); }
    bool beginImage() override { return hit(19); }
    void endImage() override { slots.push_back(20); }
    bool beginOutput(const char*, const char*, const char*) override { return hit(21); }
    void endOutput() override { slots.push_back(22); }
    bool beginLight(const char*) override { return hit(23); }
    void endLight() override { slots.push_back(24); }
    bool beginAccel(const char*) override { return hit(25); }
    void endAccel() override { slots.push_back(26); }
    void transform(const double*) override { slots.push_back(27); }
    void setTransform(const double*) override { slots.push_back(28); }
    void scale(const double&, const double&, const double&) override { slots.push_back(29); }
    void rotate(const double&, const double&, const double&) override { slots.push_back(30); }
    void translate(const double&, const double&, const double&) override { slots.push_back(31); }
    bool beginMatrix(const char*) override { return hit(32); }
    void endMatrix() override { slots.push_back(33); }
    bool beginMaterial(const char*, bool) override { return hit(34); }
    bool useMaterial(const char*) override { return hit(35); }
    void endMaterial() override { slots.push_back(36); }
    void assignShaderText(int, TextBlob*) override { slots.push_back(37); }
    void assignShaderId(int, int) override { slots.push_back(38); }
    bool beginShader(const char*, const char*) override { return hit(39); }
    bool beginShaderWithId(const char*, int) override { return hit(40); }
    void endShader() override { slots.push_back(41); }
    // Records slot 42 and hands back no text.
    TextBlob* shaderText() override
    {
        slots.push_back(42);
        return nullptr;
    }
    void pushShaderText() override { slots.push_back(43); }
    void popShaderText() override { slots.push_back(44); }
    bool setParameter(const char*, unsigned, const void*) override { return hit(45); }
    bool linkShaderId(const char*, int) override { return hit(46); }
    bool linkShaderText(const char*, TextBlob*) override { return hit(47); }
    bool beginArray(const char*) override { return hit(48); }
    void endArray() override { slots.push_back(49); }
    void addArrayElement(unsigned, const void*) override { slots.push_back(50); }
    int reservedQuery51() override { return hit(51); }
    int reservedQuery52() override { return hit(52); }
    int reservedQuery53() override { return hit(53); }
    void setAttribute(const char*, const char*) override { slots.push_back(54); }
    // The variadic arguments are ignored; only the slot is recorded.
    void printText(const char*, ...) override { slots.push_back(55); }
    void setWriteOptions(unsigned) override { slots.push_back(56); }
    void setVersion(int) override { slots.push_back(57); }
    void reservedOp58() override { slots.push_back(58); }
    void reportProgress(const char*, float) override { slots.push_back(59); }
    void setIcon(const unsigned char*, int) override { slots.push_back(60); }
    void binaryValue(const char*, const unsigned char*, int) override { slots.push_back(61); }
    void setId(unsigned) override { slots.push_back(62); }
    void setFlags(unsigned) override { slots.push_back(63); }
    bool reservedOp64() override { return hit(64); }
    bool requestRender() override { return hit(65); }
    void printMessage(const char*) override { slots.push_back(66); }
    void printError(const char*) override { slots.push_back(67); }

private:
    // Appends the slot and returns it, so one call gives both the record and the override's return
    // value.
    int hit(int slot)
    {
        slots.push_back(slot);
        return slot;
    }
};

#if defined(__GNUC__)  // the Itanium C++ ABI, MinGW included
// Under the Itanium C++ ABI a pointer to a virtual member holds 1 + the byte
// offset of its vtable entry. The destructor takes two entries ahead of slot 1.
template <typename F>
int slotOf(F member)
{
    // Requires a member pointer of two words, the first holding the vtable offset plus one. Any
    // other size fails to compile here rather than giving wrong slot numbers.
    static_assert(sizeof(F) == 2 * sizeof(std::ptrdiff_t), "Itanium member pointer");
    std::ptrdiff_t raw[2];
    // The bytes are copied because a member pointer has no conversion to an integer.
    std::memcpy(raw, &member, sizeof raw);
    // On a 64-bit target slot 1 sits at vtable index 2, after the two destructor entries. There
    // raw[0] is 1 + 16 = 17, (17 - 1) / 8 = 2, and 2 - 1 = 1, so slot n maps to index n + 1.
    return static_cast<int>((raw[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*))) - 1;
}

// Checks a sample of declarations against the contract's numbers. This includes connectLive at
// slot 2, which the recording test cannot observe because it keeps its base body.
TEST(SceneInterface, DeclaredSlotsMatchTheContract)
{
    EXPECT_EQ(slotOf(&tnxScene_api::reservedOp1), 1);
    EXPECT_EQ(slotOf(&tnxScene_api::connectLive), 2);
    EXPECT_EQ(slotOf(&tnxScene_api::beginGroup), 5);
    EXPECT_EQ(slotOf(&tnxScene_api::endAnimation), 12);
    EXPECT_EQ(slotOf(&tnxScene_api::transform), 27);
    EXPECT_EQ(slotOf(&tnxScene_api::assignShaderText), 37);
    EXPECT_EQ(slotOf(&tnxScene_api::setParameter), 45);
    EXPECT_EQ(slotOf(&tnxScene_api::addArrayElement), 50);
    EXPECT_EQ(slotOf(&tnxScene_api::printText), 55);
    EXPECT_EQ(slotOf(&tnxScene_api::setFlags), 63);
    EXPECT_EQ(slotOf(&tnxScene_api::printError), 67);
}
#endif

// Calls every operation once, in slot order. An override bound to the wrong slot, or a slot
// shifted by an inserted declaration, shows up as a wrong or misplaced number in the record.
TEST(SceneInterface, EveryOperationReachesItsOverrideInSlotOrder)
{
    RecordingScene rec;
    // Calls go through a reference to the base class, so each one dispatches through the vtable
    // entry of its declaration.
    tnxScene_api& s = rec;
    // A zeroed 16-element matrix and a zero scalar. The overrides ignore their arguments, so only
    // the call itself matters.
    const double m[16] = {};
    const double d = 0;
    s.reservedOp1();
    // Slots 2 to 4 run the base bodies and record nothing.
    s.connectLive("h", 1, 1);
    s.disconnectLive();
    s.reservedOp4();
    s.beginGroup("g", true);
    s.endGroup();
    s.beginObject("o", true);
    s.endObject();
    s.beginGeometry("triangles");
    s.endGeometry();
    s.beginAnimation("fbx_animation", "n");
    s.endAnimation();
    s.beginLoad("m");
    s.endLoad();
    s.beginOptions();
    s.endOptions();
    // A null name is passed here and to beginShader; the overrides never read it.
    s.beginCamera(nullptr);
    s.endCamera();
    s.beginImage();
    s.endImage();
    s.beginOutput("a", "b", "c");
    s.endOutput();
    s.beginLight("l");
    s.endLight();
    s.beginAccel("a");
    s.endAccel();
    s.transform(m);
    s.setTransform(m);
    s.scale(d, d, d);
    s.rotate(d, d, d);
    s.translate(d, d, d);
    s.beginMatrix("m");
    s.endMatrix();
    s.beginMaterial("m", true);
    s.useMaterial("m");
    s.endMaterial();
    s.assignShaderText(0, nullptr);
    s.assignShaderId(0, 1);
    s.beginShader(nullptr, "t");
    s.beginShaderWithId("t", 1);
    s.endShader();
    s.shaderText();
    s.pushShaderText();
    s.popShaderText();
    int v = 1;
    s.setParameter("p", 6, &v);
    s.linkShaderId("p", 1);
    s.linkShaderText("p", nullptr);
    s.beginArray("a");
    s.endArray();
    s.addArrayElement(6, &v);
    s.reservedQuery51();
    s.reservedQuery52();
    s.reservedQuery53();
    s.setAttribute("a", "b");
    s.printText("%d", 1);
    s.setWriteOptions(2);
    s.setVersion(9);
    s.reservedOp58();
    s.reportProgress("p", 0.5f);
    s.setIcon(nullptr, 0);
    s.binaryValue("b", nullptr, 0);
    s.setId(1);
    s.setFlags(0x400);
    s.reservedOp64();
    s.requestRender();
    s.printMessage("m");
    s.printError("e");

    std::vector<int> expected;
    // Builds 1 to 67 without 2, 3 and 4, which is 64 entries.
    for (int slot = 1; slot <= 67; ++slot) {
        if (slot < 2 || slot > 4)
            expected.push_back(slot);  // 2..4 have base bodies
    }
    EXPECT_EQ(rec.slots, expected);
}

// The base bodies of connectLive, disconnectLive and reservedOp4 answer false whatever their
// arguments.
TEST(SceneInterface, BaseLiveOperationsAnswerFalse)
{
    RecordingScene rec;
    tnxScene_api& s = rec;
    EXPECT_FALSE(s.connectLive("localhost", 5000, 4));
    EXPECT_FALSE(s.disconnectLive());
    EXPECT_FALSE(s.reservedOp4());
}

}  // namespace
