<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AboutWindow</name>
    <message>
        <source>About Tolvane Download          V %1</source>
        <translation>关于 Tolvane 下载，版本 %1</translation>
    </message>
    <message>
        <source>Tolvane Download</source>
        <translation>Tolvane 下载</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>版本 %1</translation>
    </message>
    <message>
        <source>Clike here kestrup</source>
        <translation>点击这里更新</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>主页</translation>
    </message>
    <message>
        <source>FAQ</source>
        <translation>问答</translation>
    </message>
    <message>
        <source>Updates come through the package manager</source>
        <translation>更新由软件包管理器提供</translation>
    </message>
    <message>
        <source>your version is the latest version</source>
        <translation>您的版本是最新版本</translation>
    </message>
    <message>
        <source>Found a new version</source>
        <translation>发现新版本</translation>
    </message>
    <message>
        <source>Could not check for a new version</source>
        <translation>无法检查新版本</translation>
    </message>
    <message>
        <source>The updater could not be started:
%1</source>
        <translation>无法启动更新程序：
%1</translation>
    </message>
</context>
<context>
    <name>BodyFetch</name>
    <message>
        <source>the server answered %1 %2</source>
        <translation>服务器回答 %1 %2</translation>
    </message>
    <message>
        <source>no whole answer within %1 s</source>
        <translation>%1 秒内没有收到完整的回答</translation>
    </message>
    <message>
        <source>the answer is larger than %1 bytes</source>
        <translation>回答大于 %1 字节</translation>
    </message>
    <message>
        <source>the server sent nothing for %1 s</source>
        <translation>服务器 %1 秒内没有发送任何数据</translation>
    </message>
    <message>
        <source>the connection failed: %1</source>
        <translation>连接失败：%1</translation>
    </message>
</context>
<context>
    <name>ByteSize</name>
    <message>
        <source>%1 bytes</source>
        <translation>%1 字节</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Keeps a small window above all others; texts and pictures dragged onto it become files.</source>
        <translation>在所有窗口之上保持一个小窗口；拖到上面的文字和图片会保存为文件。</translation>
    </message>
    <message>
        <source>Usage: %1 [options]</source>
        <translation>用法：%1 [选项]</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>意外的参数“%1”</translation>
    </message>
    <message>
        <source>Downloads the newest Tolvane Download from the maker&apos;s web site and starts it when its signature checks out.</source>
        <translation>从制作者的网站下载最新的 Tolvane 下载，签名验证通过后启动它。</translation>
    </message>
</context>
<context>
    <name>ContextMenu</name>
    <message>
        <source>text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>image</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>About Tolvane</source>
        <translation>关于 Tolvane</translation>
    </message>
    <message>
        <source>exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>菜单</translation>
    </message>
    <message>
        <source>cancel downloads</source>
        <translation>取消下载</translation>
    </message>
</context>
<context>
    <name>DragHandle</name>
    <message>
        <source>drag</source>
        <translation>拖动以移动</translation>
    </message>
    <message>
        <source>Menu — drag to move</source>
        <translation>菜单——拖动以移动</translation>
    </message>
    <message>
        <source>Right-click, or press the menu key, for the menu</source>
        <translation>右击或按菜单键打开菜单</translation>
    </message>
</context>
<context>
    <name>DropPicture</name>
    <message>
        <source>Drop text or pictures here</source>
        <translation>把文字或图片拖放到这里</translation>
    </message>
</context>
<context>
    <name>FloatingWindow</name>
    <message>
        <source>Tolvane Download</source>
        <translation>Tolvane 下载</translation>
    </message>
    <message>
        <source>Really quit?</source>
        <translation>确定要退出吗？</translation>
    </message>
    <message>
        <source>The gathered text could not be saved. Tolvane Download stays open.</source>
        <translation>收集的文字无法保存。Tolvane 下载保持打开。</translation>
    </message>
</context>
<context>
    <name>LowSpeedWatch</name>
    <message>
        <source>less than %1 bytes a second for %2 s</source>
        <translation>%2 秒内每秒不到 %1 字节</translation>
    </message>
</context>
<context>
    <name>PictureView</name>
    <message>
        <source>Pictures in the picture folder</source>
        <translation>图片文件夹中的图片</translation>
    </message>
</context>
<context>
    <name>ProgressBar</name>
    <message>
        <source>Download progress</source>
        <translation>下载进度</translation>
    </message>
</context>
<context>
    <name>ResumableDownload</name>
    <message>
        <source>The server answered %1 %2.</source>
        <translation>服务器回答 %1 %2。</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2.</source>
        <translation>无法写入 %1：%2。</translation>
    </message>
    <message>
        <source>The connection ended before the whole file had come.</source>
        <translation>连接在整个文件到达之前就结束了。</translation>
    </message>
    <message>
        <source>The server announces %1 bytes, but the file has %2.</source>
        <translation>服务器声明 %1 字节，但文件有 %2 字节。</translation>
    </message>
    <message>
        <source>The server did not answer with the file from its start.</source>
        <translation>服务器没有从文件开头发送文件。</translation>
    </message>
    <message>
        <source>%1 is not a web address.</source>
        <translation>%1 不是网址。</translation>
    </message>
    <message>
        <source>%1 cannot be read.</source>
        <translation>无法读取 %1。</translation>
    </message>
    <message>
        <source>The server sent nothing for %1 s, so the download stopped; Update resumes it.</source>
        <translation>服务器 %1 秒内没有发送任何数据，下载已停止；点击“更新”可继续下载。</translation>
    </message>
    <message>
        <source>The connection failed: %1.</source>
        <translation>连接失败：%1。</translation>
    </message>
    <message>
        <source>The server sent %1, too slow to go on; Update resumes the download.</source>
        <translation>服务器发送的数据：%1，速度太慢，无法继续；点击“更新”可继续下载。</translation>
    </message>
    <message>
        <source>The downloaded file does not match the maker&apos;s signature: it may have been changed on the way, so it was removed.</source>
        <translation>下载的文件与制作者的签名不符：它可能在传输途中被改动过，已被删除。</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Tolvane Download</source>
        <translation>Tolvane 下载</translation>
    </message>
    <message>
        <source>What Grab</source>
        <translation>抓取内容</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Save location</source>
        <translation>保存位置</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>浏览</translation>
    </message>
    <message>
        <source>Save Rules</source>
        <translation>保存规则</translation>
    </message>
    <message>
        <source>Take the first line</source>
        <translation>取第一行</translation>
    </message>
    <message>
        <source>Top X-word</source>
        <translation>前 X 个字</translation>
    </message>
    <message>
        <source>Crawl time(Accurate to seconds)</source>
        <translation>抓取时间（精确到秒）</translation>
    </message>
    <message>
        <source>X=</source>
        <translation>X=</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存方式</translation>
    </message>
    <message>
        <source>Manually Save</source>
        <translation>手动保存</translation>
    </message>
    <message>
        <source>AutoSave</source>
        <translation>自动保存</translation>
    </message>
    <message>
        <source>?</source>
        <translation>？</translation>
    </message>
    <message>
        <source>图片命名规则</source>
        <translation>图片命名规则</translation>
    </message>
    <message>
        <source>抓取时间（精确到秒）</source>
        <translation>抓取时间（精确到秒）</translation>
    </message>
    <message>
        <source>顺序数字</source>
        <translation>顺序数字</translation>
    </message>
    <message>
        <source>随机字母和随机数字混合</source>
        <translation>随机字母和随机数字混合</translation>
    </message>
    <message>
        <source>起始</source>
        <translation>起始</translation>
    </message>
    <message>
        <source>截至</source>
        <translation>截至</translation>
    </message>
    <message>
        <source>超过最大数字时</source>
        <translation>超过最大数字时</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>从最小值开始循环</source>
        <translation>从最小值开始循环</translation>
    </message>
    <message>
        <source>长度</source>
        <translation>长度</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>主页</translation>
    </message>
    <message>
        <source>FAQ</source>
        <translation>问答</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>  Is automatically saved each time you drag text into a floating window to save time<byte value="xd"/>
 Manually save means that the program will accumulate every time you drag over the text until<byte value="xd"/>
You right-click and choose ~save~ in the menu command</source>
        <translation>  自动保存：每次把文字拖到浮动窗口上时立即保存，节省时间。<byte value="xd"/>
 手动保存：程序会累积每次拖入的文字，直到<byte value="xd"/>
您右击并在菜单中选择“保存”。</translation>
    </message>
    <message>
        <source>Please select a directory:</source>
        <translation>请选择文件夹：</translation>
    </message>
    <message>
        <source>help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>How many of the first characters of a text make its file name</source>
        <translation>用文字开头的多少个字作为文件名</translation>
    </message>
    <message>
        <source>Choose the folder for texts</source>
        <translation>选择保存文字的文件夹</translation>
    </message>
    <message>
        <source>Choose the folder for pictures</source>
        <translation>选择保存图片的文件夹</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>How texts are saved</source>
        <translation>文字的保存方式</translation>
    </message>
    <message>
        <source>Texts are saved in this folder</source>
        <translation>文字保存在此文件夹中</translation>
    </message>
    <message>
        <source>Pictures are saved in this folder</source>
        <translation>图片保存在此文件夹中</translation>
    </message>
</context>
<context>
    <name>UpdateLaunch</name>
    <message>
        <source>The downloaded file cannot be read, so it was not started: %1</source>
        <translation>无法读取下载的文件，因此没有启动它：%1</translation>
    </message>
    <message>
        <source>The downloaded file does not match the maker&apos;s signature: it may have been changed on the way, so it was not started: %1</source>
        <translation>下载的文件与制作者的签名不符：它可能在传输途中被改动，因此没有启动它：%1</translation>
    </message>
    <message>
        <source>The downloaded file could not be started: %1</source>
        <translation>无法启动下载的文件：%1</translation>
    </message>
</context>
<context>
    <name>UpdateOffer</name>
    <message>
        <source>This updater was built without the maker&apos;s key, so it acts on no update.</source>
        <translation>此更新程序构建时没有制作者的密钥，因此不处理任何更新。</translation>
    </message>
    <message>
        <source>The maker&apos;s key built into this updater is not valid, so it acts on no update.</source>
        <translation>此更新程序内置的制作者密钥无效，因此不处理任何更新。</translation>
    </message>
    <message>
        <source>The update&apos;s signature file is not one that the maker made, so no update is offered.</source>
        <translation>更新的签名文件不是制作者制作的，因此没有可用的更新。</translation>
    </message>
    <message>
        <source>The update&apos;s description does not match the maker&apos;s signature: it may have been changed on the way, so no update is offered.</source>
        <translation>更新说明与制作者的签名不符：它可能在传输途中被改动，因此没有可用的更新。</translation>
    </message>
    <message>
        <source>The maker&apos;s description of the update lacks some of its five fields, so no update is offered.</source>
        <translation>制作者的更新说明缺少五个字段中的一部分，因此没有可用的更新。</translation>
    </message>
    <message>
        <source>The update&apos;s file name &quot;%1&quot; is not a plain file name, so no update is offered.</source>
        <translation>更新的文件名“%1”不是普通的文件名，因此没有可用的更新。</translation>
    </message>
    <message>
        <source>The site offers version %1, which is not newer than this program&apos;s %2, so there is nothing to update.</source>
        <translation>网站提供的版本 %1 并不比本程序的版本 %2 新，因此无需更新。</translation>
    </message>
    <message>
        <source>The update&apos;s file name is %1 bytes long, longer than the %2 bytes that can be saved beside the download&apos;s work files, so no update is offered.</source>
        <translation>更新文件的名字长 %1 字节，超过了下载工作文件旁能保存的 %2 字节，因此不提供更新。</translation>
    </message>
</context>
<context>
    <name>UpdaterWindow</name>
    <message>
        <source>发送请求...</source>
        <translation>发送请求...</translation>
    </message>
    <message>
        <source>获取远程文件信息...</source>
        <translation>获取远程文件信息...</translation>
    </message>
    <message>
        <source>开始接收数据...</source>
        <translation>开始接收数据...</translation>
    </message>
    <message>
        <source>下载被终止...</source>
        <translation>下载被终止...</translation>
    </message>
    <message>
        <source>停止下载</source>
        <translation>停止下载</translation>
    </message>
    <message>
        <source>暂停下载</source>
        <translation>暂停下载</translation>
    </message>
    <message>
        <source>连接服务器失败</source>
        <translation>连接服务器失败</translation>
    </message>
    <message>
        <source>发送请求失败</source>
        <translation>发送请求失败</translation>
    </message>
    <message>
        <source>下载完毕</source>
        <translation>下载完毕</translation>
    </message>
    <message>
        <source>保存路径出错</source>
        <translation>保存路径出错</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>pellory kestrup</source>
        <translation>pellory kestrup 更新程序</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Could not fetch the maker&apos;s signature of the update: %1. No update is offered.</source>
        <translation>无法获取制作者对更新的签名：%1。没有可用的更新。</translation>
    </message>
    <message>
        <source>Could not fetch the update&apos;s description: %1.</source>
        <translation>无法获取更新说明：%1。</translation>
    </message>
    <message>
        <source>%1
%2 of %3 at %4 (%5)</source>
        <translation>%1
已下载 %2，共 %3，速度 %4（%5）</translation>
    </message>
    <message>
        <source>%1
%2 of %3, %4 (%5)</source>
        <translation>%1
已下载 %2，共 %3，速度 %4（%5）</translation>
    </message>
    <message>
        <source>Closes the window; so does Escape</source>
        <translation>关闭窗口；按 Esc 键也可以</translation>
    </message>
</context>
</TS>
