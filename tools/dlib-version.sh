# The distribution's dlib source package that the face detector is built from. No binary package of it
# is installed to give the version, so it is named here.
dlib_version=19.24+dfsg-1
