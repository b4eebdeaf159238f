// What the page benchmarks count as the first picture: the animation frame
// that paints it beginning, after the program put it on the canvas. Run in
// the page before anything else (page.evaluateOnNewDocument): it sets
// window.firstPutAt and window.firstPaintAt (performance.now()).
export function watchFirstPaint() {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function putImageData(...args) {
    if (window.firstPutAt === undefined) {
      window.firstPutAt = performance.now();
      requestAnimationFrame(() => {
        window.firstPaintAt = performance.now();
      });
    }
    return put.apply(this, args);
  };
}
