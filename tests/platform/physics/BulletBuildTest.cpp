#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <LinearMath/btScalar.h>

// Debian ships a float64 Bullet with another ABI next to the float one; the headers and the
// library linked must agree, or every call into Bullet reads garbage.
TEST(BulletBuild, HeadersAndLibraryAgreeOnSinglePrecision) {
    static_assert(sizeof(btScalar) == sizeof(float));
    EXPECT_EQ(btIsDoublePrecision(), false);
    // A call into the library's compiled code with vectors crossing the boundary.
    btBoxShape box(btVector3(1, 2, 3));
    btVector3 mn, mx;
    box.getAabb(btTransform(btQuaternion::getIdentity(), btVector3(10, 0, 0)), mn, mx);
    EXPECT_NEAR(mn.x(), 9.0f, 1e-5f);
    EXPECT_NEAR(mx.y(), 2.0f, 1e-5f);
    EXPECT_NEAR(mx.z(), 3.0f, 1e-5f);
    EXPECT_GE(btGetVersion(), 324);
}
