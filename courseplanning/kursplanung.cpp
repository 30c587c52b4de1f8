// The course-planning layer; its engine and windows join here.
namespace tessera {}
