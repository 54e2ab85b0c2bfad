#pragma once

// Every maths type in one include.
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/MathFunctions.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
