// GoogleTest and GoogleMock, parsed once per test executable.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
